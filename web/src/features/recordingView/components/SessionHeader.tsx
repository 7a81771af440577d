// The session header: client (opening the picker), approach, next appointment and session number.
import { ChevronDown } from 'lucide-react';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import type { PickerEntry, PickerTexts, RecordingClient } from '@/features/recording';
import { ClientPickerPopover } from './ClientPickerPopover';

export interface Approach {
  id: string;
  label: string;
}

export interface SessionHeaderTexts {
  changeClient: string;
  pickClient: string;
  approach: string;
  nextSession: (label: string) => string;
  scheduleNext: string;
  otherClient: string;
  picker: PickerTexts;
}

export interface SessionHeaderProps {
  client: RecordingClient | null;
  lookupDone: boolean;
  clients: PickerEntry[] | null;
  suggestions?: PickerEntry[];
  /** Clients scheduled right now, offered as buttons when there is no client and more than one. */
  scheduledNow?: PickerEntry[];
  approaches: Approach[];
  activeApproachId: string | null;
  nextAppointment?: string | null;
  /** Shown only when the schedule section is on. */
  scheduleEnabled?: boolean;
  sessionNumberLabel?: string | null;
  onPickApproach: (id: string) => void;
  onOpenSchedule?: () => void;
  onAssign: (c: PickerEntry) => void;
  onCreateClient: (name: string) => Promise<boolean>;
  loadClients: () => void;
  createBusy?: boolean;
  pickerOpen?: boolean;
  onPickerOpenChange?: (open: boolean) => void;
  texts: SessionHeaderTexts;
}

export function SessionHeader(p: SessionHeaderProps) {
  const { client, texts } = p;
  const active = p.approaches.find((a) => a.id === p.activeApproachId) ?? null;
  const pickerProps = {
    clients: p.clients,
    currentClientId: client?.id ?? null,
    suggestions: client ? [] : p.suggestions,
    otherLabel: texts.otherClient,
    texts: texts.picker,
    onRecord: p.onAssign,
    onCreateClient: p.onCreateClient,
    loadClients: p.loadClients,
    createBusy: p.createBusy,
    open: p.pickerOpen,
    onOpenChange: p.onPickerOpenChange,
  };
  const avatar = !p.lookupDone ? (
    <span className="vt-avatar vt-avatar-pulse" data-testid="header-avatar-loading" aria-hidden="true" style={{ width: 40, height: 40 }} />
  ) : (
    <ClientPickerPopover
      {...pickerProps}
      trigger={
        <button type="button" className="vt-header-avatar" aria-label={client ? texts.changeClient : texts.pickClient} data-testid="header-client-trigger">
          <Avatar name={client?.label ?? ''} colorKey={client?.id} picture={client?.avatar || null} size={40} />
        </button>
      }
    />
  );
  const now = p.scheduledNow ?? [];
  return (
    <header className="vt-session-header" data-testid="session-header">
      {avatar}
      <div className="vt-session-header-main">
        {client ? (
          <span className="vt-session-client" data-testid="header-client-name">
            {client.label}
          </span>
        ) : now.length > 1 ? (
          <span className="vt-session-now">
            {now.map((c) => (
              <Button key={c.id} size="small" variant="outline" onClick={() => p.onAssign(c)}>
                {c.displayName}
              </Button>
            ))}
          </span>
        ) : p.lookupDone ? (
          <span className="vt-session-client vt-muted">{texts.pickClient}</span>
        ) : null}
        <span className="vt-session-meta">
          {p.approaches.length > 1 || (p.approaches.length === 1 && !active) ? (
            <DropdownMenu>
              <DropdownMenuTrigger asChild>
                <Button variant="ghost" size="small" aria-label={texts.approach} data-testid="header-approach">
                  {active?.label ?? texts.approach}
                  <ChevronDown size={14} aria-hidden="true" />
                </Button>
              </DropdownMenuTrigger>
              <DropdownMenuContent>
                {p.approaches.map((a) => (
                  <DropdownMenuItem key={a.id} onSelect={() => p.onPickApproach(a.id)} data-active={a.id === p.activeApproachId ? 'true' : undefined}>
                    {a.id === p.activeApproachId ? '✓ ' : ''}
                    {a.label}
                  </DropdownMenuItem>
                ))}
              </DropdownMenuContent>
            </DropdownMenu>
          ) : active ? (
            <span>{active.label}</span>
          ) : null}
          {p.sessionNumberLabel ? <span data-testid="header-session-number">{p.sessionNumberLabel}</span> : null}
          {p.scheduleEnabled ? (
            <Button variant="ghost" size="small" onClick={p.onOpenSchedule} data-testid="header-next-session">
              {p.nextAppointment ? texts.nextSession(p.nextAppointment) : texts.scheduleNext}
            </Button>
          ) : null}
        </span>
      </div>
    </header>
  );
}
