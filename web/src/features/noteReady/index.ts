// What pages, the shell and other features use of this feature.
export { NoteReadyPoller } from './components/NoteReadyPoller';
export { markNotified, setWaitAnchor } from './lib/noteReady';
