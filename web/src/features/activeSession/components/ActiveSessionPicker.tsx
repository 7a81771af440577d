// The active session page's client picker: opened by the widget's request or by "pickClient=1".
import { useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { useLocale } from '@/i18n/useLocale';
import { fetchPickerClients, createClientQuick, announceClientsChanged } from '@/features/clients';
import { RecordingPicker, type PickerEntry } from '@/features/recording';
import { Dialog, DialogContent, DialogTitle } from '@/ui/Dialog';
import { assignRecordingClient, usePickerRequests } from '../lib/pickClient';

export interface ActiveSessionPickerProps {
  /** Asked when needed, so nothing reaches for the cloud while the page is pre-rendered. */
  cloud: () => SupabaseClient | null;
  asPath: string;
  /** Replaces the address with the bare page address, without a new history entry. */
  dropQuery: () => void;
  onPicked?: (client: { id: string; label: string }) => void;
  /** Each new value above 0 opens the picker (a button of the page asked for it). */
  openRequest?: number;
}

export function ActiveSessionPicker({ cloud, asPath, dropQuery, onPicked, openRequest = 0 }: ActiveSessionPickerProps) {
  const { strings } = useLocale();
  const a = strings.activeSession;
  const [open, setOpen] = useState(false);
  const [clients, setClients] = useState<PickerEntry[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [creating, setCreating] = useState(false);
  const loadGen = useRef(0);

  const show = () => {
    setOpen(true);
    setFailed(false);
    const gen = ++loadGen.current;
    const sb = cloud();
    if (!sb) return;
    fetchPickerClients(sb, { includeAvatars: false })
      .then((list) => gen === loadGen.current && setClients(list))
      .catch(() => gen === loadGen.current && setClients((c) => c ?? []));
  };
  usePickerRequests(asPath, show, dropQuery);
  const showRef = useRef(show);
  showRef.current = show;
  useEffect(() => {
    if (openRequest > 0) showRef.current();
  }, [openRequest]);

  const pick = async (c: { id: string; label: string }) => {
    setOpen(false);
    onPicked?.(c);
    if (!(await assignRecordingClient({ id: c.id, label: c.label, avatar: '' }))) setFailed(true);
  };

  return (
    <>
      {failed ? (
        <p role="alert" className="vt-active-assign-failed" data-testid="active-assign-failed">
          {a.assignClientFailed}
        </p>
      ) : null}
      <Dialog open={open} onOpenChange={setOpen}>
        {/* The picker answers Escape itself, one step at a time, and closes the dialog last. */}
        <DialogContent data-testid="active-client-picker" aria-describedby={undefined} onEscapeKeyDown={(e) => e.preventDefault()}>
          <DialogTitle>{a.selectClient}</DialogTitle>
          <RecordingPicker
            clients={clients}
            texts={strings.quickStart.picker}
            createBusy={creating}
            onRecord={(c) => void pick({ id: c.id, label: c.displayName })}
            onCreateClient={async (name) => {
              // One creation at a time.
              const sb = cloud();
              if (creating || !sb) return false;
              setCreating(true);
              try {
                const made = await createClientQuick(sb, name);
                if (!made) return false;
                setClients((l) => [made, ...(l ?? []).filter((x) => x.id !== made.id)]);
                announceClientsChanged();
                await pick({ id: made.id, label: made.displayName });
                return true;
              } finally {
                setCreating(false);
              }
            }}
            onEscapeExhausted={() => setOpen(false)}
            searchAutoFocus
          />
        </DialogContent>
      </Dialog>
    </>
  );
}
