// What pages, the shell and other features use of this feature.
export { checkUsernameAvailable, isUsernameTaken } from './api/usernames';
export { randomUsername, suggestUsername, validateUsername } from './lib/username';
export type { UsernameState } from './lib/username';
export { usernameMessage } from './components/UsernameField';
export { MethodsPicker } from './components/MethodsPicker';
export type { Method } from './lib/methods';
export { slugify } from './lib/username';
export { LANGUAGES } from './lib/languages';
export { PhotoInput } from './components/PhotoInput';
