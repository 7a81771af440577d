// What pages, the shell and other features use of this feature.
export { reportPresence } from './api/presence';
export { useProfileLoad } from './api/profile';
