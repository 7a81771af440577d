// What pages, the shell and other features use of this feature.
export { checkUsernameAvailable, isUsernameTaken } from './api/usernames';
export { randomUsername, suggestUsername, validateUsername } from './lib/username';
export type { UsernameState } from './lib/username';
export { usernameMessage } from './components/UsernameField';
export { LANGUAGES } from './lib/languages';
