// Step 3: the chosen sessions on their way, per client.
import { formatPlural, type Locale, type Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { DialogActions } from '@/ui/Dialog';
import { rowState, type TransferRow, type TransferState } from '../lib/transfer';

export interface TransferStepProps {
  strings: Strings;
  locale: Locale;
  desktop: boolean;
  rows: TransferRow[];
  onOpenSession: (sessionId: string) => void;
  onOpenClients: () => void;
  onMinimize: () => void;
}

export function TransferStep({ strings, locale, desktop, rows, onOpenSession, onOpenClients, onMinimize }: TransferStepProps) {
  const t = strings.importHistory;
  const all = rows.flatMap((r) => r.sessions);
  const done = all.filter((s) => s.state === 'done').length;
  const finished = all.every((s) => s.state === 'done' || s.state === 'failed');
  const first = all.find((s) => s.state === 'done' && s.sessionId);
  const label: Record<TransferState, string> = { wait: t.stateWait, upload: t.stateUpload, note: t.stateNote, done: t.stateDone, failed: t.stateFailed };
  return (
    <>
      <p className="vt-import-footer">{formatPlural(locale, all.length, t.bringing)}</p>
      <div className="vt-progress" role="progressbar" aria-valuemin={0} aria-valuemax={all.length} aria-valuenow={done} aria-label={formatPlural(locale, all.length, t.bringing)}>
        <div className="vt-progress-fill" style={{ width: `${all.length ? (done / all.length) * 100 : 0}%` }} />
      </div>
      <ul className="vt-import-transfer">
        {rows.map((r) => {
          const state = rowState(r);
          return (
            <li key={r.key} data-state={state} data-testid="import-transfer-row">
              <span>{r.name}</span>
              <span className="vt-import-note">{label[state]}</span>
            </li>
          );
        })}
      </ul>
      <p className="vt-import-note">{desktop ? t.hintDesktop : t.hintBrowser}</p>
      <DialogActions>
        {first?.sessionId ? (
          <Button variant="outline" onClick={() => onOpenSession(first.sessionId!)}>
            {t.openFirst}
          </Button>
        ) : null}
        {finished && done === all.length ? <Button onClick={onOpenClients}>{t.openClients}</Button> : <Button onClick={onMinimize}>{t.minimize}</Button>}
      </DialogActions>
    </>
  );
}
