// What a saved appointment editor writes, shared by every host of the editor.
import { formatTemplate } from '@/i18n';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { MeetingHubError, PROVIDER_NAMES, type Provider } from '../api/meetingHub';
import type { AppointmentForm } from './repeatForm';

export interface EditorFields {
  kind: AppointmentForm['kind'];
  clientId: string | null;
  clientName: string;
  startMin: number;
  durationMin: number;
  mode: AppointmentForm['mode'];
  location: string | null;
  videoLink: string | null;
  price: number | null;
}

/** A block keeps no client, meeting or price; the client's current name wins over the typed one. */
export function editorFields(f: AppointmentForm, clientNames: ReadonlyMap<string, string>, blockedLabel: string): EditorFields {
  const block = f.kind === 'block';
  return {
    kind: f.kind,
    clientId: block ? null : f.clientId,
    clientName: block ? f.clientName.trim() || blockedLabel : (clientNames.get(f.clientId ?? '') ?? f.clientName),
    startMin: f.startMin,
    durationMin: f.durationMin,
    mode: block ? 'offline' : f.mode,
    location: !block && f.mode === 'offline' && f.location.trim() ? f.location.trim() : null,
    videoLink: !block && f.mode === 'online' && f.videoLink.trim() ? f.videoLink.trim() : null,
    price: !block && f.price ? Number(f.price) : null,
  };
}

export function meetingLinkErrorText(S: ScheduleStrings, e: unknown, provider: Provider): string {
  if (e instanceof MeetingHubError && e.reason === 'provider_reauth_required') return formatTemplate(S.toastLinkReconnect, { provider: PROVIDER_NAMES[provider] });
  if (e instanceof MeetingHubError && e.reason === 'provider_not_configured') return S.notConfigured;
  return S.linkFailed;
}
