// "Where is the session?": asked before a browser recording when the browser can capture a tab.
// While mounted it answers the recorder's question; closing it cancels the start.
import { useEffect, useRef, useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { browserRecorder, type RecordingMode } from '../lib/recorder';

export function RecordingModeDialog({ strings }: { strings: Strings }) {
  const w = strings.webRecording;
  const [open, setOpen] = useState(false);
  const answer = useRef<((m: RecordingMode | null) => void) | null>(null);
  useEffect(() => {
    browserRecorder.setModeAsker(
      () =>
        new Promise<RecordingMode | null>((resolve) => {
          answer.current?.(null);
          answer.current = resolve;
          setOpen(true);
        }),
    );
    return () => {
      browserRecorder.setModeAsker(null);
      answer.current?.(null);
    };
  }, []);
  const choose = (m: RecordingMode | null) => {
    answer.current?.(m);
    answer.current = null;
    setOpen(false);
  };
  return (
    <Dialog open={open} onOpenChange={(o) => !o && choose(null)}>
      <DialogContent data-testid="recording-mode-dialog">
        <DialogTitle>{w.modeTitle}</DialogTitle>
        <DialogDescription>{w.modeBody}</DialogDescription>
        <DialogActions>
          <Button variant="outline" onClick={() => choose('online')}>
            {w.modeOnline}
          </Button>
          <Button onClick={() => choose('room')}>{w.modeRoom}</Button>
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}
