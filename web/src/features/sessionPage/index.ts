// What pages and other features use of the session page.
export { SessionPage } from './components/SessionPage';
export { clearSessionPageDataCaches, prefetchSessionPage, fetchSessionPageData } from './api/pageData';
export { NO_SESSION_HOOKS, SessionPageHooksContext } from './lib/assistantHooks';
export type { AfterNoteInput, FeedbackOfferInput, NextSessionProposal, OfferAnswer, ReflectionPoints, SessionPageActions, SessionPageHooks } from './lib/assistantHooks';
