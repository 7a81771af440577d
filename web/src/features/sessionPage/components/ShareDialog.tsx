import { useEffect, useRef, useState } from 'react';
import { Bold, List, X } from 'lucide-react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { Button } from '@/ui/Button';
import { Dialog, DialogClose, DialogContent, DialogTitle } from '@/ui/Dialog';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { showToast } from '@/lib/toast';
import { formatPlural } from '@/i18n';
import type { SessionPageStrings } from '@/i18n/locales/en/sessionPage';
import { copyRich, sanitizeShareHtml, shareHtmlToText } from '@/lib/shareText';
import { useShareText, type ShareSide } from '../lib/useShareText';

interface Props {
  client: SupabaseClient | null;
  sessionId: string;
  open: boolean;
  ready: boolean;
  initialSide: ShareSide;
  locale: string;
  strings: SessionPageStrings['share'];
  retryLabel: string;
  /** The client side's text reached the clipboard. */
  onRecapCopied?: () => void;
  onOpenChange: (open: boolean) => void;
}

/** The editable text: seeded from outside only when the seed changes, so typing keeps the caret. */
function Editor({ html, seed, label, onInput }: { html: string; seed: number; label: string; onInput: (html: string) => void }) {
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (ref.current) ref.current.innerHTML = sanitizeShareHtml(html);
    // Reseeded on a new seed only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [seed]);
  return (
    <div
      ref={ref}
      className="vt-share-editor"
      contentEditable
      suppressContentEditableWarning
      role="textbox"
      aria-multiline="true"
      aria-label={label}
      data-testid="share-editor"
      onInput={(e) => onInput(e.currentTarget.innerHTML)}
      onKeyDown={(e) => {
        if ((e.metaKey || e.ctrlKey) && e.key.toLowerCase() === 'b') {
          e.preventDefault();
          document.execCommand('bold');
        }
      }}
      onPaste={(e) => {
        // Pasted content passes the same filter as everything else in the box.
        e.preventDefault();
        const html = e.clipboardData.getData('text/html');
        const text = e.clipboardData.getData('text/plain');
        if (html) document.execCommand('insertHTML', false, sanitizeShareHtml(html));
        else document.execCommand('insertText', false, text);
      }}
    />
  );
}

export function ShareDialog(props: Props) {
  const { strings } = props;
  const [side, setSide] = useState<ShareSide>(props.initialSide);
  const [retry, setRetry] = useState(0);
  const { sides, edit, revert, flush, clearError } = useShareText(props.client, props.sessionId, props.open, props.ready, side, retry);
  const s = sides[side];

  useEffect(() => {
    if (props.open) setSide(props.initialSide);
  }, [props.open, props.initialSide]);

  const copy = async () => {
    const html = sanitizeShareHtml(s.html);
    const text = shareHtmlToText(html);
    if (!text) {
      showToast({ key: 'share-copy', title: strings.copyFailed, message: strings.copyFailedBody, color: 'critical' });
      return;
    }
    try {
      await copyRich(html, text);
      if (side === 'client') props.onRecapCopied?.();
      showToast(
        side === 'client'
          ? { key: 'share-copy', title: strings.recapCopied, message: strings.recapCopiedBody, color: 'positive' }
          : { key: 'share-copy', title: strings.supervisionCopied, message: strings.supervisionCopiedBody, color: 'positive' },
      );
    } catch {
      showToast({ key: 'share-copy', title: strings.copyFailed, message: strings.copyFailedBody, color: 'critical', actions: [{ label: props.retryLabel, onClick: () => void copy() }] });
    }
  };

  return (
    <Dialog
      open={props.open}
      onOpenChange={(o) => {
        if (!o) void flush(side);
        props.onOpenChange(o);
      }}
    >
      <DialogContent className="vt-share-dialog" data-testid="share-dialog" aria-describedby={undefined}>
        <div className="vt-share-head">
          <DialogTitle>{strings.title}</DialogTitle>
          <DialogClose asChild>
            <Button variant="ghost" size="small" aria-label={strings.close}>
              <X size={16} aria-hidden />
            </Button>
          </DialogClose>
        </div>
        <SegmentedControl<ShareSide>
          value={side}
          label={strings.title}
          options={[
            { value: 'client', label: strings.client },
            { value: 'supervisor', label: strings.supervisor },
          ]}
          onChange={(v) => {
            void flush(side);
            setSide(v);
          }}
        />
        {s.quality && s.quality.ungrounded > 0 ? (
          <p className="vt-notice" role="status">
            {formatPlural(props.locale, s.quality.ungrounded, strings.claims)}
          </p>
        ) : null}
        {s.blocked ? (
          <p className="vt-muted">{s.blocked === 'minor' ? strings.blockedMinor : strings.blockedMultiPerson}</p>
        ) : s.error && !s.loaded ? (
          <div className="vt-share-failed">
            <p>{strings.failed}</p>
            <Button
              onClick={() => {
                clearError(side);
                setRetry((n) => n + 1);
              }}
            >
              {strings.tryAgain}
            </Button>
          </div>
        ) : s.loaded ? (
          <>
            <div className="vt-share-toolbar" role="toolbar" aria-label={strings.editorLabel}>
              <Button variant="ghost" size="small" aria-label={strings.bold} onMouseDown={(e) => e.preventDefault()} onClick={() => document.execCommand('bold')}>
                <Bold size={14} aria-hidden />
              </Button>
              <Button variant="ghost" size="small" aria-label={strings.bulletedList} onMouseDown={(e) => e.preventDefault()} onClick={() => document.execCommand('insertUnorderedList')}>
                <List size={14} aria-hidden />
              </Button>
              {s.edited ? (
                <Button variant="ghost" size="small" onClick={() => void revert(side)}>
                  {strings.revert}
                </Button>
              ) : null}
            </div>
            <Editor html={s.html} seed={s.seedNonce} label={strings.editorLabel} onInput={(h) => edit(side, h)} />
          </>
        ) : (
          <p className="vt-share-loading">
            <span className="vt-spinner" aria-hidden /> {strings.generating}
          </p>
        )}
        <div className="vt-dialog-actions">
          <Button disabled={!s.loaded || !!s.blocked} onClick={() => void copy()} data-testid="share-copy">
            {side === 'client' ? strings.copyRecap : strings.copyText}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
