// "Bring in sessions from Zoom": find past recordings, check the guessed clients, bring them in.
import { useEffect, useRef, useState } from 'react';
import { isDesktop } from '@/desktop';
import { track } from '@/analytics';
import type { Locale, Strings } from '@/i18n';
import { formatPlural, formatTemplate } from '@/i18n';
import { Dialog, DialogContent, DialogTitle } from '@/ui/Dialog';
import { markNotified } from '@/features/noteReady';
import { groupRecordings, type AudioSource, type Grouping, type Recording } from '../lib/grouping';
import { importSessionFile } from '../lib/importOperation';
import { mergeParts } from '../lib/mergeParts';
import { readZoomFile } from '../lib/sources';
import { applyStatuses, planTransfer, runTransfer, STATUS_POLL_MS, type TransferRow } from '../lib/transfer';
import { GroupsStep } from './GroupsStep';
import { SourceStep } from './SourceStep';
import { TransferStep } from './TransferStep';

export interface ImportHistoryData {
  therapistName: string;
  clients: { id: string; name: string }[];
  sessions: { clientId: string; date: string }[];
}

export interface ImportHistoryDialogProps {
  strings: Strings;
  locale: Locale;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The therapist's name, existing clients and sessions (read when the dialog needs them). */
  loadData: () => Promise<ImportHistoryData>;
  createClient: (name: string) => Promise<string | null>;
  /** The service's status of each imported session. */
  readStatuses: (ids: string[]) => Promise<Map<string, string>>;
  openSession: (sessionId: string) => void;
  openClients: () => void;
}

async function sessionFile(parts: AudioSource[]): Promise<File> {
  const blobs = await Promise.all(parts.map((p) => (p.kind === 'file' ? p.file : readZoomFile(p.root, p.rel, p.name))));
  return blobs.length === 1 ? blobs[0] : mergeParts(blobs);
}

export function ImportHistoryDialog(props: ImportHistoryDialogProps) {
  const { strings, locale } = props;
  const desktop = isDesktop();
  const [step, setStep] = useState<'source' | 'groups' | 'transfer'>('source');
  const [grouping, setGrouping] = useState<Grouping | null>(null);
  const [data, setData] = useState<ImportHistoryData | null>(null);
  const [rows, setRows] = useState<TransferRow[]>([]);
  const [running, setRunning] = useState(false);
  const rowsRef = useRef(rows);
  rowsRef.current = rows;
  const { readStatuses } = props;

  const waiting = rows.some((r) => r.sessions.some((s) => s.state === 'note'));
  useEffect(() => {
    if (!waiting) return;
    const timer = setInterval(() => {
      const ids = rowsRef.current.flatMap((r) => r.sessions.filter((s) => s.state === 'note' && s.sessionId).map((s) => s.sessionId!));
      void readStatuses(ids).then(
        (st) => setRows((current) => applyStatuses(current, st)),
        () => undefined,
      );
    }, STATUS_POLL_MS);
    return () => clearInterval(timer);
  }, [waiting, readStatuses]);

  const next = async (recordings: Recording[]) => {
    const d = await props.loadData();
    const g = groupRecordings(recordings, d);
    track('import_history_found', {
      recordings: recordings.length,
      clients: g.groups.filter((x) => !x.notSession).length,
      not_sessions: g.groups.filter((x) => x.notSession).reduce((n, x) => n + x.sessions.length, 0),
    });
    setData(d);
    setGrouping(g);
    setStep('groups');
  };

  const start = () => {
    if (!grouping) return;
    const plan = planTransfer(grouping.groups, grouping.selected, grouping.duplicates, grouping.rest, (n) => formatTemplate(strings.importHistory.clientN, { count: n }));
    const sessions = plan.flatMap((r) => r.sessions);
    track('import_history_started', {
      clients: plan.length,
      sessions: sessions.length,
      merged_parts: sessions.filter((s) => s.session.parts.length > 1).length,
    });
    setRows(plan);
    setStep('transfer');
    setRunning(true);
    void runTransfer(
      plan,
      {
        createClient: props.createClient,
        sessionFile,
        upload: async (req) => {
          const r = await importSessionFile({ ...req, clientKind: 'real' });
          return { ok: r.ok };
        },
        // Only the first analysis announces itself.
        onUploaded: (id, index) => {
          if (index > 0) markNotified([id]);
        },
      },
      setRows,
    ).finally(() => setRunning(false));
  };

  const close = (open: boolean) => {
    if (!open && running) return;
    props.onOpenChange(open);
  };

  return (
    <Dialog open={props.open} onOpenChange={close}>
      <DialogContent className="vt-import-dialog" data-testid="import-history-dialog" aria-describedby={undefined}>
        <DialogTitle>
          {step === 'source'
            ? strings.importHistory.stepSourceTitle
            : step === 'groups' && grouping
              ? formatPlural(locale, grouping.groups.filter((g) => !g.notSession).length, strings.importHistory.foundClients)
              : strings.importHistory.title}
        </DialogTitle>
        {step === 'source' ? <SourceStep strings={strings} locale={locale} desktop={desktop} onNext={(r) => void next(r)} onDone={() => props.onOpenChange(false)} /> : null}
        {step === 'groups' && grouping && data ? (
          <GroupsStep
            strings={strings}
            locale={locale}
            grouping={grouping}
            clients={data.clients}
            onChange={setGrouping}
            onBack={() => setStep('source')}
            onStart={start}
          />
        ) : null}
        {step === 'transfer' ? (
          <TransferStep
            strings={strings}
            locale={locale}
            desktop={desktop}
            rows={rows}
            onOpenSession={props.openSession}
            onOpenClients={props.openClients}
            onMinimize={() => props.onOpenChange(false)}
          />
        ) : null}
      </DialogContent>
    </Dialog>
  );
}
