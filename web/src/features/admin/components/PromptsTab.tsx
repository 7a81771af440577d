// Prompt fragments: filters, one card per default, the override editor, history and a test run.
import { useMemo, useState } from 'react';
import { Button } from '@/ui/Button';
import { adminPrompts, type HistoryEntry } from '../api/admin';
import { formatDateTime } from '../lib/format';
import { ALL, SPINE, filterPrompts, initialQuery, methodologies, type PromptDefault } from '../lib/prompts';
import type { TabProps } from './AdminConsole';
import { useAct } from './useAct';

export function PromptsTab({ catalog, flash, reload }: TabProps) {
  const [group, setGroup] = useState(ALL);
  const [methodology, setMethodology] = useState(ALL);
  const [text, setText] = useState(() => (typeof window === 'undefined' ? '' : initialQuery(window.location.search)));
  const groups = useMemo(() => [...new Set(catalog.defaults.map((d) => d.group))], [catalog.defaults]);
  const names = useMemo(() => methodologies(catalog.defaults), [catalog.defaults]);
  const shown = filterPrompts(catalog.defaults, { group, methodology, text });
  return (
    <div className="vt-admin-stack">
      <div className="vt-admin-row">
        <select aria-label="Group" value={group} onChange={(e) => setGroup(e.target.value)}>
          <option value={ALL}>All groups</option>
          {groups.map((g) => (
            <option key={g} value={g}>
              {g}
            </option>
          ))}
        </select>
        <select aria-label="Methodology" value={methodology} onChange={(e) => setMethodology(e.target.value)}>
          <option value={ALL}>All methodologies</option>
          <option value={SPINE}>Spine / universal</option>
          {names.map((m) => (
            <option key={m} value={m}>
              {m}
            </option>
          ))}
        </select>
        <input className="vt-admin-input" placeholder="Filter by key or label…" value={text} onChange={(e) => setText(e.target.value)} />
        <span className="vt-admin-muted" data-testid="admin-prompt-count">
          {shown.length} fragment(s)
        </span>
      </div>
      {shown.map((d) => (
        <PromptCard key={d.key} fragment={d} catalog={catalog} flash={flash} reload={reload} />
      ))}
    </div>
  );
}

function PromptCard({ fragment, catalog, flash, reload }: TabProps & { fragment: PromptDefault }) {
  const override = catalog.overrides.find((o) => o.prompt_key === fragment.key && o.is_active && o.content.trim() !== '') ?? null;
  const loaded = override ? override.content : fragment.def;
  const [open, setOpen] = useState(false);
  const [draft, setDraft] = useState(loaded);
  const [history, setHistory] = useState<HistoryEntry[] | null>(null);
  const [sample, setSample] = useState('');
  const [output, setOutput] = useState<string | null>(null);
  const [acting, act] = useAct(flash, reload);
  const [running, setRunning] = useState(false);
  const busy = acting || running;
  const loadHistory = async () => {
    const r = await adminPrompts<{ history?: HistoryEntry[] }>('history', { prompt_key: fragment.key });
    if (!r.ok) return flash(r.error.message || 'History failed');
    setHistory(r.data.history ?? []);
  };
  const testRun = async () => {
    setRunning(true);
    const r = await adminPrompts<{ output?: string }>('test_run', { system: draft, user: sample });
    setRunning(false);
    if (!r.ok) return flash(r.error.message || 'Test failed');
    setOutput(r.data.output ?? '');
  };

  return (
    <section className="vt-admin-card" data-testid="admin-prompt-card">
      <button type="button" className="vt-admin-card-head" aria-expanded={open} onClick={() => setOpen(!open)}>
        <strong>{fragment.label}</strong> <code>{fragment.key}</code>
        {override ? <span className="vt-admin-badge">overridden v{override.version ?? '?'}</span> : null}
      </button>
      {open ? (
        <div className="vt-admin-stack">
          <textarea className="vt-admin-text" rows={8} value={draft} onChange={(e) => setDraft(e.target.value)} />
          <div className="vt-admin-row">
            <Button
              disabled={busy || draft === loaded}
              onClick={() => void act('save_override', { prompt_key: fragment.key, content: draft, is_active: true }, `Saved ${fragment.key}`, 'Save failed')}
            >
              Save override
            </Button>
            <Button
              variant="outline"
              disabled={busy || !override}
              onClick={() => void act('revert_override', { prompt_key: fragment.key }, `Reverted ${fragment.key} to default`, 'Revert failed')}
            >
              Revert to default
            </Button>
            <Button variant="ghost" onClick={() => setDraft(fragment.def)}>
              Reset edits
            </Button>
            <Button variant="ghost" onClick={() => void loadHistory()}>
              History
            </Button>
          </div>
          {history ? (
            history.length === 0 ? (
              <p className="vt-admin-muted">No history yet.</p>
            ) : (
              <ul className="vt-admin-list">
                {history.map((h) => (
                  <li key={h.id} className="vt-admin-row">
                    <span>
                      {formatDateTime(h.changed_at)} · {h.action} · v{h.version ?? '?'}
                      {h.is_active ? '' : ' (inactive)'}
                    </span>
                    <Button
                      size="small"
                      variant="outline"
                      disabled={busy || h.content === null}
                      onClick={() => void act('rollback', { history_id: h.id }, 'Rolled back', 'Rollback failed')}
                    >
                      Roll back
                    </Button>
                  </li>
                ))}
              </ul>
            )
          ) : null}
          <h3>Test run (uses the text above as the system prompt)</h3>
          <textarea
            className="vt-admin-text"
            rows={4}
            placeholder="Paste sample user input (e.g. a short transcript)…"
            value={sample}
            onChange={(e) => setSample(e.target.value)}
          />
          <Button variant="outline" disabled={busy || sample.trim() === ''} onClick={() => void testRun()}>
            Run against Claude
          </Button>
          {output !== null ? <pre className="vt-admin-pre">{output}</pre> : null}
        </div>
      ) : null}
    </section>
  );
}
