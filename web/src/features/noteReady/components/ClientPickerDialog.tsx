// The dialog that picks (or adds) the client before a recording starts.
import { useEffect, useMemo, useState } from 'react';
import type { PickerClient } from '@/features/clients';

export interface ClientPickerStrings {
  select: string;
  pickFor: (name: string) => string;
  search: string;
  addClient: string;
  namePlaceholder: string;
  addAndSelect: string;
  empty: string;
  close: string;
}

export interface ClientPickerProps {
  active: boolean;
  title: string;
  otherClientLabel: string;
  clients: PickerClient[];
  suggestions: Array<{ client: PickerClient; meta?: string }>;
  strings: ClientPickerStrings;
  busy?: boolean;
  onPick: (client: PickerClient) => void;
  onCreateClient: (name: string) => void;
  onDismiss: () => void;
}

function initials(name: string): string {
  const parts = name.trim().split(/\s+/).filter(Boolean);
  return parts.slice(0, 2).map((p) => Array.from(p)[0]?.toUpperCase() ?? '').join('');
}

function Avatar({ client }: { client: PickerClient }) {
  return client.avatarUrl ? (
    <img className="vt-avatar" src={client.avatarUrl} alt="" width={28} height={28} />
  ) : (
    <span className="vt-avatar" aria-hidden="true">
      {initials(client.displayName)}
    </span>
  );
}

export function ClientPickerDialog(props: ClientPickerProps) {
  const { active, title, otherClientLabel, clients, suggestions, strings: s, busy, onPick, onCreateClient, onDismiss } = props;
  const [full, setFull] = useState(false);
  const [query, setQuery] = useState('');
  const [adding, setAdding] = useState(false);
  const [name, setName] = useState('');

  useEffect(() => {
    if (!active) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onDismiss();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [active, onDismiss]);

  const shown = useMemo(() => {
    const q = query.trim().toLowerCase();
    return q ? clients.filter((c) => c.displayName.toLowerCase().includes(q)) : clients;
  }, [clients, query]);

  if (!active) return null;
  const showSuggestions = suggestions.length > 0 && !full;
  return (
    <div className="vt-dialog-backdrop">
      <div className="vt-dialog" role="dialog" aria-modal="true" aria-label={title} data-testid="client-picker" aria-busy={busy || undefined}>
        <h2>{title}</h2>
        <button type="button" className="vt-button vt-button-ghost" aria-label={s.close} onClick={onDismiss}>
          ×
        </button>
        {showSuggestions ? (
          <>
            <ul className="vt-list">
              {suggestions.map(({ client, meta }) => (
                <li key={client.id}>
                  <button type="button" className="vt-row" aria-label={s.pickFor(client.displayName)} disabled={busy} onClick={() => onPick(client)}>
                    <Avatar client={client} />
                    <span>{client.displayName}</span>
                    {meta ? <span className="vt-row-meta">{meta}</span> : null}
                    <span className="vt-row-hover">{s.select}</span>
                  </button>
                </li>
              ))}
            </ul>
            <button type="button" className="vt-button vt-button-ghost" onClick={() => setFull(true)}>
              {otherClientLabel}
            </button>
          </>
        ) : (
          <>
            <input type="search" className="vt-input" placeholder={s.search} aria-label={s.search} value={query} onChange={(e) => setQuery(e.target.value)} />
            {shown.length === 0 && clients.length === 0 ? <p>{s.empty}</p> : null}
            <ul className="vt-list">
              {shown.map((client) => (
                <li key={client.id}>
                  <button type="button" className="vt-row" aria-label={s.pickFor(client.displayName)} disabled={busy} onClick={() => onPick(client)}>
                    <Avatar client={client} />
                    <span>{client.displayName}</span>
                  </button>
                </li>
              ))}
            </ul>
            {adding ? (
              <form
                onSubmit={(e) => {
                  e.preventDefault();
                  if (name.trim()) onCreateClient(name.trim());
                }}
              >
                <input className="vt-input" autoFocus placeholder={s.namePlaceholder} aria-label={s.namePlaceholder} value={name} onChange={(e) => setName(e.target.value)} />
                <button type="submit" className="vt-button vt-button-solid" disabled={busy || !name.trim()}>
                  {s.addAndSelect}
                </button>
              </form>
            ) : (
              <button type="button" className="vt-button vt-button-ghost" onClick={() => setAdding(true)}>
                {s.addClient}
              </button>
            )}
          </>
        )}
      </div>
    </div>
  );
}
