// Asks for the microphone (or screen) access a recording needs, and resumes the start once granted.
import { useEffect, useState } from 'react';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { Button } from '@/ui/Button';
import { invokeOr, invokeQuiet } from '@/desktop';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';

export type MissingKind = 'microphone' | 'screen';

export interface RecordingGateProps {
  strings: Strings;
  missing: { kind: MissingKind; status: string } | null;
  recheck: () => Promise<{ kind: MissingKind; status: string } | null>;
  onGranted: () => void;
  onClose: () => void;
}

export function RecordingGate({ strings, missing, recheck, onGranted, onClose }: RecordingGateProps) {
  const t = strings.main.recordingGate;
  const [denied, setDenied] = useState(false);
  const open = missing !== null;
  const canPrompt = missing?.kind === 'microphone' && missing.status === 'notDetermined' && !denied;

  // Coming back from the system settings: look again and go on when nothing is missing.
  useEffect(() => {
    if (!open) return;
    setDenied(false);
    const onFocus = () =>
      void recheck().then((m) => {
        if (!m) {
          track('permission_granted_after_gate', { kind: missing?.kind ?? 'microphone' });
          onGranted();
        }
      });
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
    // The gate follows the kind that is missing when it opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);

  const act = async () => {
    if (!missing) return;
    if (canPrompt) {
      track('permission_prompt_shown', { kind: missing.kind, surface: 'recording_gate' });
      const status = await invokeOr<string>('request_permission', { kind: missing.kind }, 'denied');
      if (status === 'granted') onGranted();
      else setDenied(true);
      return;
    }
    invokeQuiet('open_permission_settings', { kind: 'microphone' });
  };

  return (
    <Dialog open={open} onOpenChange={(o) => !o && onClose()}>
      <DialogContent data-testid="recording-gate">
        <DialogTitle>{missing?.kind === 'screen' ? t.screenTitle : t.micTitle}</DialogTitle>
        <DialogDescription>{denied ? t.afterDenied : missing?.kind === 'screen' ? t.screenBody : t.micBody}</DialogDescription>
        <DialogActions>
          <Button variant="ghost" onClick={onClose}>
            {t.notNow}
          </Button>
          <Button onClick={() => void act()}>{canPrompt ? t.allow : t.openSettings}</Button>
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}
