// What pages, the shell and other features use of this feature.
export { RecordingBackground } from './components/RecordingBackground';
