// What pages, the shell and other features use of this feature.
export { NoteReadyPoller } from './components/NoteReadyPoller';
export { markNotified, sendSystemNotification, setWaitAnchor, takeWaitAnchor, wasNotified } from './lib/noteReady';
export { useNoteWaitAnchor } from './lib/useNoteWaitAnchor';
export { ClientPickerDialog } from './components/ClientPickerDialog';
export type { ClientPickerStrings } from './components/ClientPickerDialog';
export { isEnabled as noteReadyAlertsOn, setEnabled as setNoteReadyAlerts } from './lib/noteReady';
