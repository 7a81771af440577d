// What pages, the shell and other features use of this feature.
export { ActiveSessionPicker } from './components/ActiveSessionPicker';
