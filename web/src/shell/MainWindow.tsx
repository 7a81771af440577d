// The main window's own components: the updater, the recording background, the note poller, the
// answer to recording hand-offs and the history import.
// A chunk of its own, so the small windows never load it.
import { useEffect } from 'react';
import { ConnectivityNotice } from './ConnectivityNotice';
import { Updater } from '@/features/updater';
import { RecordingBackground } from '@/features/recordingBackground';
import { NoteReadyPoller } from '@/features/noteReady';
import { startReconciliation, uploadPipeline } from '@/features/upload';
import { HistoryImportHost } from '@/features/audioImport';
import { HandoffReceiver } from '@/features/browserRecording';

/** Mounted by the main shell in the main window only. */
export default function MainWindow() {
  useEffect(() => startReconciliation(() => uploadPipeline.reconcileRecordings()), []);
  return (
    <>
      <ConnectivityNotice enabled />
      <Updater active />
      <RecordingBackground />
      <NoteReadyPoller />
      <HandoffReceiver />
      <HistoryImportHost />
    </>
  );
}
