// What pages, the shell and other features use of this feature.
export { NoteReadyPoller } from './components/NoteReadyPoller';
export { setWaitAnchor } from './lib/noteReady';
