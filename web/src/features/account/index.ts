// What pages, the shell and other features use of this feature.
export { reportPresence } from './presence';
export { useProfileLoad } from './profile';
