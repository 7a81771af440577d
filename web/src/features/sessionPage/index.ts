// What pages and other features use of the session page.
export { SessionPage } from './components/SessionPage';
export { clearSessionPageDataCaches, prefetchSessionPage, fetchSessionPageData } from './api/pageData';
