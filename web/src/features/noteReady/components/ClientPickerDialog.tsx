// The dialog that picks (or adds) the client before a recording starts.
import { useMemo, useState } from 'react';
import { X } from 'lucide-react';
import type { PickerClient } from '@/features/clients';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { Dialog, DialogClose, DialogContent, DialogTitle } from '@/ui/Dialog';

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

export function ClientPickerDialog(props: ClientPickerProps) {
  const { active, title, otherClientLabel, clients, suggestions, strings: s, busy, onPick, onCreateClient, onDismiss } = props;
  const [full, setFull] = useState(false);
  const [query, setQuery] = useState('');
  const [adding, setAdding] = useState(false);
  const [name, setName] = useState('');

  const shown = useMemo(() => {
    const q = query.trim().toLowerCase();
    return q ? clients.filter((c) => c.displayName.toLowerCase().includes(q)) : clients;
  }, [clients, query]);

  const showSuggestions = suggestions.length > 0 && !full;
  const avatar = (client: PickerClient) => <Avatar colorKey={client.id} name={client.displayName} picture={client.avatarUrl} size={28} />;
  return (
    <Dialog open={active} onOpenChange={(open) => !open && onDismiss()}>
      <DialogContent data-testid="client-picker" aria-busy={busy || undefined} aria-describedby={undefined}>
        <DialogTitle>{title}</DialogTitle>
        <DialogClose asChild>
          <Button variant="ghost" className="vt-dialog-close" aria-label={s.close}>
            <X size={16} aria-hidden="true" />
          </Button>
        </DialogClose>
        {showSuggestions ? (
          <>
            <ul className="vt-list">
              {suggestions.map(({ client, meta }) => (
                <li key={client.id}>
                  <button type="button" className="vt-row" aria-label={s.pickFor(client.displayName)} disabled={busy} onClick={() => onPick(client)}>
                    {avatar(client)}
                    <span>{client.displayName}</span>
                    {meta ? <span className="vt-row-meta">{meta}</span> : null}
                    <span className="vt-row-hover">{s.select}</span>
                  </button>
                </li>
              ))}
            </ul>
            <Button variant="ghost" onClick={() => setFull(true)}>
              {otherClientLabel}
            </Button>
          </>
        ) : (
          <>
            <input type="search" className="vt-input" placeholder={s.search} aria-label={s.search} value={query} onChange={(e) => setQuery(e.target.value)} />
            {shown.length === 0 && clients.length === 0 ? <p>{s.empty}</p> : null}
            <ul className="vt-list">
              {shown.map((client) => (
                <li key={client.id}>
                  <button type="button" className="vt-row" aria-label={s.pickFor(client.displayName)} disabled={busy} onClick={() => onPick(client)}>
                    {avatar(client)}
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
                <Button type="submit" disabled={busy || !name.trim()}>
                  {s.addAndSelect}
                </Button>
              </form>
            ) : (
              <Button variant="ghost" onClick={() => setAdding(true)}>
                {s.addClient}
              </Button>
            )}
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}
