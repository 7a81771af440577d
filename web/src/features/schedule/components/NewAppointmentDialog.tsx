// The appointment editor on its own, for pages outside the schedule that book one appointment.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { type Provider, createMeetingLink, hubStatus } from '../api/meetingHub';
import { fetchScheduleClients } from '../api/scheduleClients';
import type { DateKey } from '../lib/dates';
import { editorFields, meetingLinkErrorText } from '../lib/editorSubmit';
import { type AppointmentForm, newForm, ruleFromForm } from '../lib/repeatForm';
import { editorSettings, useSchedule } from '../lib/useSchedule';
import { AppointmentEditor } from './AppointmentEditor';
import { IntegrationsDialog } from './IntegrationsDialog';
import type { PageClient } from './viewTypes';

export interface NewAppointmentDialogProps {
  strings: Strings;
  locale: string;
  client: SupabaseClient;
  userId: string;
  /** The client the appointment is for. */
  clientId: string;
  dateKey: DateKey;
  startMin: number;
  /** Where the booking was made, for the analytics. */
  surface: string;
  onClose: () => void;
  /** After the appointment was written. */
  onCreated?: () => void;
}

async function copyText(text: string): Promise<void> {
  await navigator.clipboard.writeText(text);
}

export function NewAppointmentDialog(p: NewAppointmentDialogProps) {
  const S = p.strings.schedule;
  const onError = useCallback(() => showToast({ color: 'critical', message: S.toastSaveFailed }), [S.toastSaveFailed]);
  const sched = useSchedule({ client: p.client, userId: p.userId, locale: p.locale, systemLocale: typeof navigator === 'undefined' ? null : navigator.language, onError });
  const [clients, setClients] = useState<PageClient[] | null>(null);
  const [hub, setHub] = useState<Record<Provider, boolean>>({ google: false, zoom: false });
  const [form, setForm] = useState<AppointmentForm | null>(null);
  const [integrations, setIntegrations] = useState(false);

  useEffect(() => {
    let live = true;
    fetchScheduleClients(p.client).then(
      (c) => live && setClients(c.active),
      () => live && setClients([]),
    );
    void hubStatus(p.client).then((s) => live && setHub({ google: s.google.connected, zoom: s.zoom.connected }));
    return () => {
      live = false;
    };
  }, [p.client]);

  // The form starts once the clients and the session length are known.
  const ready = clients !== null && sched.hydrated;
  useEffect(() => {
    if (!ready || form) return;
    const base = newForm(p.dateKey, p.startMin, sched.settings.sessionDurationMin, clients);
    const c = clients.find((x) => x.id === p.clientId);
    setForm(c ? { ...base, clientId: c.id, clientName: c.name } : base);
  }, [ready, form, clients, p.dateKey, p.startMin, p.clientId, sched.settings.sessionDurationMin]);

  const clientNames = useMemo(() => new Map((clients ?? []).map((c) => [c.id, c.name])), [clients]);
  const copy = (text: string) =>
    void copyText(text).then(
      () => showToast({ color: 'positive', message: S.linkCopiedShort }),
      () => showToast({ color: 'critical', message: S.linkCopyFailed }),
    );

  const submit = (f: AppointmentForm) => {
    const fields = editorFields(f, clientNames, S.blocked);
    if (fields.location) sched.rememberLocation(fields.location);
    const rule = ruleFromForm(f);
    void sched.mutations.create({ ...fields, dateKey: f.dateKey, recurrence: rule }).then(() => p.onCreated?.());
    track('schedule_appointment_created', { recurring: !!rule, mode: fields.mode, surface: p.surface });
    p.onClose();
  };

  if (integrations)
    return (
      <IntegrationsDialog
        S={S}
        locale={p.locale}
        client={p.client}
        onClose={(connected) => {
          setHub(connected);
          setIntegrations(false);
        }}
      />
    );
  if (!form || !clients) return null;
  return (
    <AppointmentEditor
      S={S}
      locale={p.locale}
      init={{ mode: 'create', form, hideRepeat: false }}
      clients={clients}
      {...editorSettings(sched)}
      hub={{
        connected: hub,
        createLink: (provider, f) => createMeetingLink(p.client, provider, f.dateKey, f.startMin, f.durationMin),
        openIntegrations: (f) => {
          setForm(f);
          setIntegrations(true);
        },
        errorText: (e, provider) => meetingLinkErrorText(S, e, provider),
      }}
      onManageCurrencies={null}
      onAddClient={null}
      onSubmit={submit}
      onDelete={null}
      onClose={p.onClose}
      copy={copy}
    />
  );
}
