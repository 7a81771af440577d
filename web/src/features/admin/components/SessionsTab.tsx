// Read-only view of stuck sessions and pipeline latencies.
import { useCallback, useEffect, useState } from 'react';
import { Button } from '@/ui/Button';
import { monitor, type LatencyWindow, type MonitorList, type MonitorRow } from '../api/admin';
import { formatAge, formatDateTime, formatDuration } from '../lib/format';

const STAGES: [string, string][] = [
  ['upload', 'Upload → finalized'],
  ['stt', 'Transcription'],
  ['note', 'Note generation'],
  ['total', 'Stop → note (total)'],
];

function stageOf(windows: LatencyWindow[], days: number, stage: string) {
  return windows.find((w) => w.days === days)?.stages.find((s) => s.stage === stage) ?? null;
}

interface TableSpec {
  title: string;
  rows: MonitorRow[];
  fourth: [string, (r: MonitorRow) => string];
  fifth: [string, (r: MonitorRow) => string];
  empty: string;
}

export function SessionsTab() {
  const [data, setData] = useState<{ list: MonitorList; windows: LatencyWindow[] } | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const load = useCallback(async () => {
    setBusy(true);
    const r = await monitor();
    setBusy(false);
    if (r.ok) {
      setData(r.data);
      setError(null);
    } else setError(r.error.message || 'Failed to load.');
  }, []);
  useEffect(() => void load(), [load]);
  const alerted: [string, (r: MonitorRow) => string] = ['Alerted', (r) => formatDateTime(r.monitoring_alerted_at)];
  const tables: TableSpec[] = data
    ? [
        { title: 'In flight', rows: data.list.in_flight, fourth: ['Retry', (r) => String(r.transcription_retry_count ?? '—')], fifth: alerted, empty: 'No sessions in flight.' },
        {
          title: 'At risk — failed without transcript, audio still present',
          rows: data.list.failed_at_risk,
          fourth: ['Failure', (r) => r.failure_code ?? '—'],
          fifth: alerted,
          empty: 'No at-risk sessions.',
        },
        {
          title: 'Note failed — ready, note generation gave up',
          rows: data.list.note_failed,
          fourth: ['Attempts', (r) => String(r.note_attempts ?? '—')],
          fifth: ['Last attempt', (r) => formatDateTime(r.note_last_attempt_at)],
          empty: 'No note-failed sessions.',
        },
      ]
    : [];
  return (
    <div className="vt-admin-stack">
      <div className="vt-admin-row">
        <p className="vt-admin-muted">
          In-flight, at-risk, and note-failed sessions — the same signal the 15-min monitor alerts on. Highlighted rows are past their stuck threshold.
          Read-only.
        </p>
        <Button variant="outline" disabled={busy} onClick={() => void load()}>
          {busy ? 'Refreshing…' : 'Refresh'}
        </Button>
      </div>
      {error ? <p className="vt-notice vt-notice-error">{error}</p> : null}
      <h3>
        Pipeline latency (p50 / p95) <span className="vt-admin-badge">7d vs 30d</span>
      </h3>
      <table className="vt-admin-table" data-testid="admin-latency">
        <thead>
          <tr>
            {['Stage', '7d p50', '7d p95', '30d p50', '30d p95', 'n (30d)'].map((h) => (
              <th key={h}>{h}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {STAGES.map(([stage, label]) => {
            const week = stageOf(data?.windows ?? [], 7, stage);
            const month = stageOf(data?.windows ?? [], 30, stage);
            return (
              <tr key={stage}>
                <td>{label}</td>
                <td>{formatDuration(week?.p50_s)}</td>
                <td>{formatDuration(week?.p95_s)}</td>
                <td>{formatDuration(month?.p50_s)}</td>
                <td>{formatDuration(month?.p95_s)}</td>
                <td>{month?.n ?? '—'}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
      {tables.map((t) => (
        <section key={t.title}>
          <h3>
            {t.title} <span className="vt-admin-badge">{t.rows.length}</span>
          </h3>
          {t.rows.length === 0 ? (
            <p className="vt-admin-muted">{t.empty}</p>
          ) : (
            <table className="vt-admin-table">
              <thead>
                <tr>
                  {['Session', 'Status', 'Age', t.fourth[0], t.fifth[0]].map((h) => (
                    <th key={h}>{h}</th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {t.rows.map((r) => (
                  <tr key={r.id} data-stuck={r.stuck ? 'true' : undefined}>
                    <td>
                      <code>{r.id}</code>
                    </td>
                    <td>{r.status}</td>
                    <td>{formatAge(r.age_seconds)}</td>
                    <td>{t.fourth[1](r)}</td>
                    <td>{t.fifth[1](r)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </section>
      ))}
    </div>
  );
}
