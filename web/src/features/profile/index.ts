// What pages, the shell and other features use of this feature.
export { checkUsernameAvailable, isUsernameTaken } from './api/usernames';
export { randomUsername, suggestUsername, validateUsername } from './lib/username';
