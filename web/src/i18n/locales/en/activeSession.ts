export const activeSession = {
  shortRecordingSave: 'Save',
  shortRecordingDelete: 'Delete',
  pickClient: 'Select',
  pickClientFor: (clientName: string) => `Assign this session to ${clientName}`,
  selectClient: 'Select client',
  assignClientFailed: 'Could not attach the client to this recording. Try again.',
  shortRecordingTitle: 'Recording is too short',
  shortRecordingBody: (duration: string) => `This recording is ${duration}. That is usually too short for a useful summary. Save it only if it contains a meaningful fragment.`,
};

export type ActiveSessionStrings = typeof activeSession;
