// The need-app dialog and the hand-off progress dialog of the browser.
import { useSyncExternalStore } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { handoff, type HandoffDialogState } from '../lib/handoff';

export function useHandoffDialog(): HandoffDialogState {
  return useSyncExternalStore(
    (cb) => handoff.subscribe(cb),
    () => handoff.dialogState(),
    () => 'none',
  );
}

export function openDesktopApp(): void {
  window.location.href = 'vantor://record';
}

export interface HandoffDialogsProps {
  strings: Strings;
  /** The product's download page (a deployment setting); without it the download actions are left out. */
  downloadUrl?: string | null;
  /** Opens the main page's upload of a finished recording. */
  onUpload: () => void;
}

export function HandoffDialogs({ strings, downloadUrl, onUpload }: HandoffDialogsProps) {
  const h = strings.recordingHandoff;
  const state = useHandoffDialog();
  const close = () => handoff.show('none');
  if (state === 'none') return null;
  const download = downloadUrl && /^https?:\/\//.test(downloadUrl) ? downloadUrl : null;

  if (state === 'need_app_mac' || state === 'need_app_windows' || state === 'need_app_other') {
    const mac = state === 'need_app_mac';
    const body = mac ? h.needAppMacBody : state === 'need_app_windows' ? h.needAppWindowsBody : h.needAppOtherBody;
    return (
      <Dialog open onOpenChange={(o) => !o && close()}>
        <DialogContent className="vt-handoff-need-app" data-testid="handoff-need-app">
          <DialogTitle>{state === 'need_app_windows' ? h.needAppWindowsTitle : h.needAppTitle}</DialogTitle>
          <DialogDescription>{body}</DialogDescription>
          {mac && download ? (
            <Button asChild variant="outline">
              <a href={download} target="_blank" rel="noopener noreferrer">
                {h.downloadMacTitle}
              </a>
            </Button>
          ) : null}
          <Button
            variant="outline"
            onClick={() => {
              close();
              onUpload();
            }}
          >
            {h.uploadTitle}
          </Button>
          <p className="vt-import-note">{mac ? h.uploadBody : h.uploadAnyBody}</p>
          <p className="vt-import-note">
            {h.alreadyInstalled}{' '}
            <button type="button" className="vt-link-button" onClick={openDesktopApp}>
              {h.openApp}
            </button>
          </p>
        </DialogContent>
      </Dialog>
    );
  }

  const texts: Record<'waiting' | 'starting' | 'started' | 'busy' | 'blocked' | 'failed', [string, string]> = {
    waiting: [h.waitingTitle, h.waitingBody],
    starting: [h.waitingTitle, h.waitingBody],
    started: [h.startedTitle, h.startedBody],
    busy: [h.busyTitle, h.busyBody],
    blocked: [h.blockedTitle, h.blockedBody],
    failed: [h.failedTitle, h.failedBody],
  };
  const [title, body] = texts[state];
  const pending = state === 'waiting' || state === 'starting';
  return (
    <Dialog open onOpenChange={(o) => !o && !pending && close()}>
      <DialogContent className="vt-handoff-progress" data-testid="handoff-progress" data-state={state}>
        <DialogTitle>{title}</DialogTitle>
        <DialogDescription>{body}</DialogDescription>
        {pending ? null : (
          <DialogActions>
            {state === 'failed' && download ? (
              <Button asChild variant="outline">
                <a href={download} target="_blank" rel="noopener noreferrer">
                  {h.download}
                </a>
              </Button>
            ) : null}
            <Button onClick={close}>{h.gotIt}</Button>
          </DialogActions>
        )}
      </DialogContent>
    </Dialog>
  );
}
