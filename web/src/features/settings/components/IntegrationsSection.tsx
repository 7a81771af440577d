// "Integrations": Google Meet and Zoom, read on open and every 4 s while shown.
import { useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { MeetingHubError, PROVIDERS, PROVIDER_NAMES, disconnectMeetingHub, hubStatus, openOutsideLink, startConnect, type Provider, type ProviderStatus } from '@/features/schedule';
import { Card, Row, SectionHead } from './parts';

export const INTEGRATIONS_POLL_MS = 4_000;
const ICONS: Record<Provider, string> = { google: '/detected-app-icons/ic_google-meet.png', zoom: '/detected-app-icons/ic_zoom.png' };
type Statuses = Record<Provider, ProviderStatus>;

export function IntegrationsSection({ strings, locale, client }: { strings: Strings; locale: string; client: SupabaseClient }) {
  const S = strings.settingsPage.integrations;
  const [status, setStatus] = useState<Statuses | null>(null);
  const [again, setAgain] = useState(0);

  useEffect(() => {
    let live = true;
    // A new reading replaces the shown one only when it differs, so rows do not flicker.
    const read = () =>
      void hubStatus(client).then((s) => live && setStatus((old) => (old && JSON.stringify(old) === JSON.stringify(s) ? old : s)));
    read();
    const t = setInterval(read, INTEGRATIONS_POLL_MS);
    return () => {
      live = false;
      clearInterval(t);
    };
  }, [client, again]);

  const connect = async (p: Provider) => {
    try {
      await openOutsideLink(await startConnect(client, p, locale));
    } catch (e) {
      const notConfigured = e instanceof MeetingHubError && e.reason === 'provider_not_configured';
      showToast({ color: notConfigured ? 'warning' : 'critical', message: notConfigured ? S.notConfigured : S.failed, actions: notConfigured ? undefined : [{ label: S.connect, onClick: () => void connect(p) }] });
    }
  };
  const disconnect = async (p: Provider) => {
    try {
      await disconnectMeetingHub(client, p);
    } catch {
      /* the status read next shows what is true */
    }
    setAgain((n) => n + 1);
  };

  const body = (p: Provider, st: ProviderStatus | undefined) => {
    if (!st) return S.checking;
    if (!st.configured) return S.notConfigured;
    if (p === 'google' && st.needsReconnect) return S.googleReconnect;
    if (st.connected) return `${p === 'google' ? S.googleOn : S.zoomOn}${st.externalEmail ? ` · ${st.externalEmail}` : ''}`;
    return p === 'google' ? S.googleOff : S.zoomOff;
  };

  return (
    <>
      <SectionHead title={S.title} description={S.description} />
      <Card testId="settings-integrations">
        {PROVIDERS.map((p) => {
          const st = status?.[p];
          return (
            <div key={p} className="vt-set-row" data-testid={`integration-${p}`}>
              <img className="vt-set-icon" src={ICONS[p]} alt="" />
              <Row label={PROVIDER_NAMES[p]} body={body(p, st)} />
              {st && st.configured ? (
                p === 'google' && st.needsReconnect ? (
                  <Button size="small" onClick={() => void connect(p)}>
                    {S.reconnect}
                  </Button>
                ) : st.connected ? (
                  <Button size="small" variant="outline" onClick={() => void disconnect(p)}>
                    {S.disconnect}
                  </Button>
                ) : (
                  <Button size="small" onClick={() => void connect(p)}>
                    {S.connect}
                  </Button>
                )
              ) : null}
            </div>
          );
        })}
      </Card>
      <p className="vt-set-note">{S.footnote}</p>
    </>
  );
}
