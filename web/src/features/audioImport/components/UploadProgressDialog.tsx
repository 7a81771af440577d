// "Preparing analysis…": the file on its way, the processing stages, and who and when the session was.
import { useEffect, useState, type FormEvent } from 'react';
import { formatPlural, formatTemplate, type Locale, type Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import { minutesLeft, progressOf, stageOf, type UploadStage } from '../lib/uploadStages';

const CLOCK_MS = 20_000;
const STAGES: UploadStage[] = ['upload', 'transcript', 'analysis'];

export interface UploadProgressDialogProps {
  strings: Strings;
  locale: Locale;
  fileName: string;
  fileBytes: number;
  /** Upload percent 0..100, or null while unknown. */
  uploadPercent: number | null;
  /** The session's processing status ("uploading", "ready_for_transcription", …), null before it exists. */
  sessionStatus: string | null;
  /** When the session was created (Unix ms), null before it exists. */
  sessionCreatedAtMs: number | null;
  defaultName: string;
  /** "YYYY-MM-DD" */
  defaultDate: string;
  /** While true, Cancel and closing do nothing. */
  submitting: boolean;
  /** Shown once when the upload or processing failed. */
  error?: string | null;
  onNameChange?: (name: string) => void;
  onSubmit: (answer: { name: string; sessionDate: string }) => void;
  onCancel: () => void;
}

export function UploadProgressDialog(props: UploadProgressDialogProps) {
  const u = props.strings.importHistory.upload;
  const [name, setName] = useState(props.defaultName);
  const [date, setDate] = useState(props.defaultDate);
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const t = setInterval(() => setNow(Date.now()), CLOCK_MS);
    return () => clearInterval(t);
  }, []);
  const stage = stageOf(props.sessionStatus);
  const progress = progressOf(props.sessionStatus, props.uploadPercent);
  const left = minutesLeft(progress, props.sessionCreatedAtMs === null ? null : now - props.sessionCreatedAtMs);
  const cancel = () => {
    if (!props.submitting) props.onCancel();
  };
  const submit = (e: FormEvent) => {
    e.preventDefault();
    props.onSubmit({ name: name.trim(), sessionDate: date });
  };
  return (
    <Dialog open onOpenChange={(open) => !open && cancel()}>
      <DialogContent className="vt-upload-dialog" data-testid="upload-progress-dialog" aria-describedby={undefined}>
        <DialogTitle>{u.preparingTitle}</DialogTitle>
        <div className="vt-upload-file">
          <span className="vt-upload-file-name">{props.fileName}</span>
          <span className="vt-upload-file-size">{formatTemplate(u.sizeMb, { mb: (props.fileBytes / 1_000_000).toFixed(1) })}</span>
        </div>
        <div
          className="vt-progress"
          role="progressbar"
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(progress)}
          aria-label={u.preparingTitle}
        >
          <div className="vt-progress-fill" style={{ width: `${progress}%` }} />
        </div>
        <ol className="vt-upload-stages">
          {STAGES.map((s, i) => (
            <li key={s} data-state={s === stage ? 'active' : STAGES.indexOf(stage) > i ? 'done' : 'waiting'}>
              {s === 'upload' ? u.stageUpload : s === 'transcript' ? u.stageTranscript : u.stageAnalysis}
            </li>
          ))}
        </ol>
        <p className="vt-upload-eta" aria-live="polite">
          {left === null ? u.slow : formatPlural(props.locale, left, u.minutesLeft)}
        </p>
        {props.error ? (
          <p className="vt-field-error" role="alert">
            {props.error}
          </p>
        ) : null}
        <form className="vt-upload-who" onSubmit={submit}>
          <h3>{u.whoTitle}</h3>
          <DialogDescription>{u.whoBody}</DialogDescription>
          <Field label={u.nameLabel}>
            <FieldControl>
              <input
                autoFocus
                value={name}
                placeholder={u.namePlaceholder}
                onChange={(e) => {
                  setName(e.target.value);
                  props.onNameChange?.(e.target.value);
                }}
              />
            </FieldControl>
          </Field>
          <Field label={u.dateLabel}>
            <FieldControl>
              <input type="date" value={date} onChange={(e) => setDate(e.target.value)} />
            </FieldControl>
          </Field>
          <DialogActions>
            <Button variant="outline" onClick={cancel} disabled={props.submitting}>
              {u.cancel}
            </Button>
            <Button type="submit" disabled={props.submitting}>
              {u.continue}
            </Button>
          </DialogActions>
        </form>
      </DialogContent>
    </Dialog>
  );
}
