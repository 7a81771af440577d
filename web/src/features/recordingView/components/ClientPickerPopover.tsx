// The client picker of the recording views: a popover with the recording picker, loaded on first interest.
import { useState, type ReactNode } from 'react';
import { Popover, PopoverContent, PopoverTrigger } from '@/ui/Popover';
import { RecordingPicker, type PickerEntry } from '@/features/recording';
import type { PickerTexts } from '@/features/recording';

export interface ClientPickerPopoverProps {
  trigger: ReactNode;
  clients: PickerEntry[] | null;
  currentClientId?: string | null;
  suggestions?: PickerEntry[];
  otherLabel?: string;
  texts: PickerTexts;
  onRecord: (c: PickerEntry) => void;
  onCreateClient: (name: string) => Promise<boolean>;
  /** Called once, on the first focus or hover of the trigger. */
  loadClients: () => void;
  createBusy?: boolean;
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
}

export function ClientPickerPopover(p: ClientPickerPopoverProps) {
  const [ownOpen, setOwnOpen] = useState(false);
  const [loaded, setLoaded] = useState(false);
  const [full, setFull] = useState(false);
  const open = p.open ?? ownOpen;
  const setOpen = (v: boolean) => {
    if (!v) setFull(false);
    (p.onOpenChange ?? setOwnOpen)(v);
  };
  const interest = () => {
    if (loaded) return;
    setLoaded(true);
    p.loadClients();
  };
  const short = !full && (p.suggestions?.length ?? 0) > 0;
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild onFocus={interest} onPointerEnter={interest}>
        {p.trigger}
      </PopoverTrigger>
      <PopoverContent className="vt-client-picker" data-testid="client-picker-popover" onOpenAutoFocus={interest}>
        {short ? (
          <ul className="vt-suggestions">
            {p.suggestions?.map((c) => (
              <li key={c.id}>
                <button type="button" className="vt-suggestion" aria-label={p.texts.startRecordingFor(c.displayName)} onClick={() => p.onRecord(c)}>
                  {c.displayName}
                </button>
              </li>
            ))}
            <li>
              <button type="button" className="vt-suggestion vt-suggestion-other" onClick={() => setFull(true)}>
                {p.otherLabel}
              </button>
            </li>
          </ul>
        ) : (
          <RecordingPicker
            clients={p.clients}
            texts={p.texts}
            currentClientId={p.currentClientId ?? null}
            createBusy={p.createBusy}
            onRecord={(c) => {
              setOpen(false);
              p.onRecord(c);
            }}
            onCreateClient={p.onCreateClient}
            onEscapeExhausted={() => setOpen(false)}
          />
        )}
      </PopoverContent>
    </Popover>
  );
}
