// The one anonymous feedback link: shown with its message, copied, changed or turned back on.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ClientFeedbackStrings } from '@/i18n/locales/en/clientFeedback';
import type { Toast } from '@/lib/toast';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import type { FeedbackLink, FeedbackLinkResult } from '../recap/feedbackLink';

export const COPIED_MS = 2_000;
export const DIALOG_TOAST_KEY = 'client-feedback-modal';

export interface FeedbackLinkDialogProps {
  open: boolean;
  onClose: () => void;
  strings: ClientFeedbackStrings;
  lastKnown: FeedbackLink | null;
  link: (action: 'get' | 'rotate' | 'enable') => Promise<FeedbackLinkResult>;
  /** Copies the text with the link or the bare link; false when it failed. */
  copy: (kind: 'text' | 'link', template: string) => Promise<boolean>;
  track: (event: string, props: Record<string, unknown>) => void;
  /** Shows on the shell's host directly, in the dialog's one slot. */
  toast: (t: Toast) => void;
}

const withoutScheme = (url: string) => url.replace(/^https?:\/\//, '');

export function FeedbackLinkDialog(p: FeedbackLinkDialogProps) {
  const s = p.strings;
  const [link, setLink] = useState<FeedbackLink | null>(p.lastKnown);
  const [failed, setFailed] = useState(false);
  const [copied, setCopied] = useState<'text' | 'link' | null>(null);
  const [busy, setBusy] = useState<'rotate' | 'enable' | null>(null);
  const [confirm, setConfirm] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const { link: readLink } = p;

  const load = useCallback(async () => {
    setFailed(false);
    const r = await readLink('get');
    if ('link' in r) setLink(r.link);
    else setFailed(true);
  }, [readLink]);

  useEffect(() => {
    if (p.open) void load();
  }, [p.open, load]);
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );

  const toast = (message: string, color: Toast['color']) => p.toast({ key: DIALOG_TOAST_KEY, message, color });

  async function copy(kind: 'text' | 'link') {
    if (await p.copy(kind, `${s.template}{url}`)) {
      setCopied(kind);
      if (timer.current) clearTimeout(timer.current);
      timer.current = setTimeout(() => {
        timer.current = null;
        setCopied(null);
      }, COPIED_MS);
    } else toast(s.copyFailed, 'critical');
  }

  async function act(action: 'rotate' | 'enable') {
    setBusy(action);
    const r = await p.link(action);
    setBusy(null);
    if (!('link' in r)) {
      toast(s.actionFailed, 'critical');
      return;
    }
    setLink(r.link);
    setConfirm(false);
    if (action === 'rotate') {
      p.track('feedback_link_rotated', {});
      toast(s.rotated, 'neutral');
    } else p.track('feedback_link_toggled', { active: r.link.active });
  }

  const off = !!link && !link.active;
  const idle = busy === null;
  return (
    <Dialog open={p.open} onOpenChange={(o) => !o && p.onClose()}>
      <DialogContent className="vt-dialog-medium">
        <DialogTitle>{s.title}</DialogTitle>
        <DialogDescription>{s.subtitle}</DialogDescription>
        {failed && !link ? (
          <p role="alert">
            {s.loadFailed}{' '}
            <Button variant="ghost" size="small" onClick={() => void load()}>
              {s.retry}
            </Button>
          </p>
        ) : (
          <p className="vx-feedback-message" data-testid="feedback-message">
            {link ? `${s.template}${withoutScheme(link.url)}` : '…'}
          </p>
        )}
        {off && <p className="vx-feedback-off">{s.disabledNote}</p>}
        <div className="vx-feedback-copy">
          <Button disabled={!link || off || !idle} onClick={() => void copy('text')}>
            {copied === 'text' ? s.copied : s.copy}
          </Button>
          <Button variant="outline" disabled={!link || off || !idle} onClick={() => void copy('link')}>
            {copied === 'link' ? s.copied : s.copyLinkOnly}
          </Button>
        </div>
        <p className="vx-feedback-hint">{s.hint}</p>
        <DialogActions>
          <Button variant="ghost" disabled={!link || !idle} aria-busy={busy === 'rotate'} onClick={() => setConfirm(true)}>
            {s.rotate}
          </Button>
          {off && (
            <Button disabled={!idle} aria-busy={busy === 'enable'} onClick={() => void act('enable')}>
              {s.enable}
            </Button>
          )}
          <Button variant="outline" onClick={p.onClose}>
            {s.close}
          </Button>
        </DialogActions>
        <AlertDialog open={confirm} onOpenChange={(o) => !o && idle && setConfirm(false)}>
          <AlertDialogContent>
            <AlertDialogTitle>{s.rotateTitle}</AlertDialogTitle>
            <AlertDialogDescription>{s.rotateText}</AlertDialogDescription>
            <DialogActions>
              <AlertDialogCancel asChild>
                <Button variant="outline" disabled={!idle}>
                  {s.cancel}
                </Button>
              </AlertDialogCancel>
              <Button disabled={!idle} aria-busy={busy === 'rotate'} onClick={() => void act('rotate')}>
                {s.rotateConfirm}
              </Button>
            </DialogActions>
          </AlertDialogContent>
        </AlertDialog>
      </DialogContent>
    </Dialog>
  );
}
