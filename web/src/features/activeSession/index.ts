// What pages, the shell and other features use of this feature.
export { ActiveSessionPage } from './components/ActiveSessionPage';
export { ActiveSessionPicker } from './components/ActiveSessionPicker';
