// The searchable client list with "new client", shared by the surfaces that start or assign a recording.
import { useEffect, useMemo, useRef, useState } from 'react';
import { Avatar } from '@/ui/Avatar';
import { Skeleton } from '@/ui/Skeleton';

export interface PickerEntry {
  id: string;
  displayName: string;
  avatarUrl: string | null;
}
export interface PickerTexts {
  searchClients: string;
  newClient: string;
  newClientPlaceholder: string;
  noClients: string;
  clientSearchCandidate: (name: string) => string;
  record: string;
  addAndRecord: string;
  startRecordingFor: (name: string) => string;
  addAndStartRecordingFor: (name: string) => string;
}

export const SEARCH_FROM = 6;
const SCROLL_FROM = 6;

export interface RecordingPickerProps {
  clients: PickerEntry[] | null;
  texts: PickerTexts;
  onRecord: (c: PickerEntry) => void;
  onCreateClient: (name: string) => Promise<boolean>;
  starting?: boolean;
  startingClientId?: string | null;
  currentClientId?: string | null;
  createBusy?: boolean;
  onScrollableChange?: (v: boolean) => void;
  onEscapeExhausted?: () => void;
  searchAutoFocus?: boolean;
}

export function RecordingPicker(p: RecordingPickerProps) {
  const { clients, texts } = p;
  const [mode, setMode] = useState<'browse' | 'add'>('browse');
  const [query, setQuery] = useState('');
  const [name, setName] = useState('');
  const [selected, setSelected] = useState<number | null>(null);
  const [hovered, setHovered] = useState<string | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const rowRefs = useRef<Array<HTMLButtonElement | null>>([]);
  const searchable = !!clients && clients.length >= SEARCH_FROM;
  const q = query.trim().toLocaleLowerCase();
  const rows = useMemo(
    () => (clients ?? []).filter((c) => !searchable || !q || c.displayName.toLocaleLowerCase().includes(q)),
    [clients, searchable, q],
  );
  const noMatch = mode === 'browse' && searchable && q !== '' && rows.length === 0;
  const scrollable = rows.length > SCROLL_FROM;
  const onScrollable = p.onScrollableChange;
  useEffect(() => onScrollable?.(scrollable), [scrollable, onScrollable]);
  useEffect(() => setSelected(null), [q]);
  useEffect(() => {
    if (selected !== null) rowRefs.current[selected]?.scrollIntoView?.({ block: 'nearest' });
  }, [selected]);

  const create = async (raw: string) => {
    const n = raw.trim();
    if (!n || p.createBusy) return;
    if (await p.onCreateClient(n)) {
      setMode('browse');
      setName('');
      setQuery('');
      if (p.searchAutoFocus !== false) setTimeout(() => searchRef.current?.focus(), 0);
    }
  };

  const latest = useRef({ mode, query, rows, selected, noMatch, p, create });
  latest.current = { mode, query, rows, selected, noMatch, p, create };
  useEffect(() => {
    const skip = (e: KeyboardEvent) => e.defaultPrevented || e.isComposing || e.metaKey || e.ctrlKey || e.altKey;
    // Escape is taken ahead of everything else, a dialog holding the picker included: each press
    // undoes one step, and only the last one leaves.
    const onEscape = (e: KeyboardEvent) => {
      if (e.key !== 'Escape' || skip(e)) return;
      const s = latest.current;
      e.preventDefault();
      if (s.mode === 'add') {
        setMode('browse');
        setName('');
      } else if (s.query !== '') setQuery('');
      else if (document.activeElement === searchRef.current && searchRef.current) searchRef.current.blur();
      else s.p.onEscapeExhausted?.();
    };
    const onKey = (e: KeyboardEvent) => {
      if (skip(e)) return;
      const s = latest.current;
      if (s.mode === 'add' || s.p.starting || s.p.createBusy) return;
      const n = s.rows.length;
      if (e.key === 'ArrowDown' && n > 0) {
        e.preventDefault();
        setSelected(s.selected === null ? 0 : (s.selected + 1) % n);
      } else if (e.key === 'ArrowUp' && n > 0) {
        e.preventDefault();
        setSelected(s.selected === null ? n - 1 : (s.selected - 1 + n) % n);
      } else if (e.key === 'Enter') {
        if (s.noMatch) {
          e.preventDefault();
          void s.create(s.query);
          return;
        }
        const row = s.selected !== null ? s.rows[s.selected] : n === 1 ? s.rows[0] : null;
        if (row) {
          e.preventDefault();
          s.p.onRecord(row);
        }
      }
    };
    window.addEventListener('keydown', onEscape, true);
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onEscape, true);
      window.removeEventListener('keydown', onKey);
    };
  }, []);

  const actionVisible = (c: PickerEntry, i: number) =>
    selected === i || (rows.length === 1 && q !== '') || p.startingClientId === c.id || (selected === null && hovered === c.id);
  const highlighted = (c: PickerEntry) => selected === null && !p.starting && hovered === null && p.currentClientId === c.id;

  return (
    <div className="vt-picker" data-testid="recording-picker" data-mode={mode}>
      {clients === null ? (
        <Skeleton className="vt-picker-search" />
      ) : searchable && mode === 'browse' ? (
        <input
          ref={searchRef}
          className="vt-picker-search"
          type="search"
          value={query}
          placeholder={texts.searchClients}
          aria-label={texts.searchClients}
          autoFocus={p.searchAutoFocus !== false}
          onChange={(e) => setQuery(e.target.value)}
        />
      ) : null}
      <div className="vt-picker-list" role="listbox" data-scrollable={scrollable} onMouseLeave={() => setHovered(null)}>
        {clients === null
          ? Array.from({ length: 5 }, (_, i) => <Skeleton key={i} className="vt-picker-row" />)
          : mode === 'browse' && clients.length === 0
            ? <div className="vt-picker-empty">{texts.noClients}</div>
            : null}
        {rows.map((c, i) => (
          <button
            key={c.id}
            ref={(el) => {
              rowRefs.current[i] = el;
            }}
            type="button"
            role="option"
            aria-selected={selected === i}
            className="vt-picker-row"
            data-testid="recording-picker-row"
            data-current={highlighted(c) || undefined}
            disabled={!!p.starting}
            aria-label={texts.startRecordingFor(c.displayName)}
            onMouseEnter={() => setHovered(c.id)}
            onClick={() => p.onRecord(c)}
          >
            <Avatar colorKey={c.id} name={c.displayName} size={24} picture={c.avatarUrl} />
            <span className="vt-picker-name">{c.displayName}</span>
            {actionVisible(c, i) ? <span className="vt-picker-action">{texts.record}</span> : null}
          </button>
        ))}
        {noMatch ? (
          <button type="button" className="vt-picker-row" aria-label={texts.addAndStartRecordingFor(query.trim())} onClick={() => void create(query)}>
            <span className="vt-picker-name">{texts.clientSearchCandidate(query.trim())}</span>
            <span className="vt-picker-action">{texts.addAndRecord}</span>
          </button>
        ) : null}
      </div>
      {mode === 'browse' ? (
        <button type="button" className="vt-picker-new" data-testid="recording-picker-new" onClick={() => setMode('add')}>
          {texts.newClient}
        </button>
      ) : (
        <form
          className="vt-picker-add"
          onSubmit={(e) => {
            e.preventDefault();
            void create(name);
          }}
        >
          <input autoFocus value={name} placeholder={texts.newClientPlaceholder} aria-label={texts.newClientPlaceholder} onChange={(e) => setName(e.target.value)} />
          {name.trim() ? (
            <button type="submit" disabled={!!p.createBusy}>
              {texts.addAndRecord}
            </button>
          ) : null}
        </form>
      )}
    </div>
  );
}
