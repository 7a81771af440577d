// Over an empty shell on the first run: upload a recording, record now, bring in past sessions, or
// open the example.
import { useEffect, useRef, useState, type DragEvent } from 'react';
import { FolderInput, Mic, Sparkles, Upload, X } from 'lucide-react';
import { AUDIO_ACCEPT } from '@/features/audioImport';
import { invokeQuiet, isDesktopShell } from '@/desktop';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';

export interface FirstRunWelcomeProps {
  strings: Strings;
  approach: string | null;
  canRecord: boolean;
  /** A file chosen or dropped on the upload card; without it the card is hidden. */
  onUploadFile: ((file: File) => void) | null;
  onRecord: () => void;
  /** Opens the history import; null while that feature is off. */
  onImportHistory: (() => void) | null;
  onExample: (() => void) | null;
  onDismiss: () => void;
}

export function FirstRunWelcome(props: FirstRunWelcomeProps) {
  const t = props.strings.main.welcome;
  useEffect(() => {
    track('onboarding_welcome_shown', {});
    if (isDesktopShell()) invokeQuiet('set_meeting_detection_onboarding', { active: true });
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && !document.querySelector('[role="dialog"]:not(.vt-welcome), [role="alertdialog"]')) props.onDismiss();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
      if (isDesktopShell()) invokeQuiet('set_meeting_detection_onboarding', { active: false });
    };
    // Shown once per showing; the dismiss handler is stable for that time.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  const act = (action: string, fn: () => void) => () => {
    track('onboarding_welcome_action', { action });
    fn();
  };
  const fileInput = useRef<HTMLInputElement>(null);
  const [dragging, setDragging] = useState(false);
  const onUploadFile = props.onUploadFile;
  const drop = (e: DragEvent) => {
    e.preventDefault();
    setDragging(false);
    const file = e.dataTransfer.files[0];
    if (file && onUploadFile) act('drop', () => onUploadFile(file))();
  };
  return (
    <section className="vt-welcome" role="dialog" aria-modal="false" aria-labelledby="vt-welcome-title" data-testid="first-run-welcome">
      <button type="button" className="vt-welcome-close" aria-label={t.close} onClick={props.onDismiss}>
        <X size={16} aria-hidden="true" />
      </button>
      <h1 id="vt-welcome-title">
        {t.headingStart} <mark>{t.headingMark}</mark>
      </h1>
      <p className="vt-muted">{props.approach ? t.bodyApproach(props.approach) : t.body}</p>
      <div className="vt-welcome-cards">
        {onUploadFile ? (
          <button
            type="button"
            className="vt-welcome-card"
            style={{ '--vt-hue': 290 } as React.CSSProperties}
            data-dragging={dragging || undefined}
            onClick={act('upload', () => fileInput.current?.click())}
            onDragOver={(e) => {
              e.preventDefault();
              setDragging(true);
            }}
            onDragLeave={() => setDragging(false)}
            onDrop={drop}
          >
            <Upload aria-hidden="true" />
            <strong>{dragging ? t.dropTitle : t.uploadTitle}</strong>
            <span>{dragging ? t.dropBody : t.uploadBody}</span>
          </button>
        ) : null}
        {onUploadFile ? (
          <input
            ref={fileInput}
            type="file"
            hidden
            accept={AUDIO_ACCEPT}
            data-testid="welcome-upload-input"
            onChange={(e) => {
              const file = e.target.files?.[0];
              e.target.value = '';
              if (file) onUploadFile(file);
            }}
          />
        ) : null}
        {props.canRecord ? (
          <button type="button" className="vt-welcome-card" style={{ '--vt-hue': 25 } as React.CSSProperties} onClick={act('record', props.onRecord)}>
            <Mic aria-hidden="true" />
            <strong>{t.recordTitle}</strong>
            <span>{t.recordBody}</span>
          </button>
        ) : null}
        {props.onImportHistory ? (
          <button type="button" className="vt-welcome-card" style={{ '--vt-hue': 250 } as React.CSSProperties} onClick={act('import', props.onImportHistory)}>
            <FolderInput aria-hidden="true" />
            <strong>{props.strings.importHistory.title}</strong>
            <span>{t.importBody}</span>
          </button>
        ) : null}
        {props.onExample ? (
          <button type="button" className="vt-welcome-card" style={{ '--vt-hue': 155 } as React.CSSProperties} onClick={act('demo', props.onExample)}>
            <Sparkles aria-hidden="true" />
            <strong>{t.exampleTitle}</strong>
            <span>{t.exampleBody}</span>
          </button>
        ) : null}
      </div>
    </section>
  );
}
