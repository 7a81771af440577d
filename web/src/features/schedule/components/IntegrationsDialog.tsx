// "Integrations": the Google Meet and Zoom connections, read at once and every 4 s while shown.
import { useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { formatTemplate } from '@/i18n';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Dialog, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { type Provider, type ProviderStatus, PROVIDERS, PROVIDER_NAMES, disconnect, hubStatus, startConnect } from '../api/meetingHub';
import { openOutsideLink } from '../lib/openLink';
import { css } from './styles';

const POLL_MS = 4_000;

interface Props {
  S: ScheduleStrings;
  locale: string;
  client: SupabaseClient | null;
  onClose: (connected: Record<Provider, boolean>) => void;
}

export function IntegrationsDialog({ S, locale, client, onClose }: Props) {
  const [status, setStatus] = useState<Record<Provider, ProviderStatus> | null>(null);
  useEffect(() => {
    let live = true;
    const read = () => void hubStatus(client).then((s) => live && setStatus(s));
    read();
    const t = setInterval(read, POLL_MS);
    return () => {
      live = false;
      clearInterval(t);
    };
  }, [client]);

  const connect = async (p: Provider) => {
    try {
      await openOutsideLink(await startConnect(client, p, locale));
    } catch {
      showToast({ color: 'critical', message: S.linkFailed });
    }
  };
  const connected = { google: !!status?.google.connected, zoom: !!status?.zoom.connected };

  return (
    <Dialog open onOpenChange={(o) => !o && onClose(connected)}>
      <DialogContent className={css.dialog} data-testid="integrations-dialog">
        <div className={css.form}>
          <DialogTitle>{S.integrationsTitle}</DialogTitle>
          <DialogDescription>{S.integrationsBody}</DialogDescription>
          {PROVIDERS.map((p) => {
            const st = status?.[p];
            return (
              <div key={p} className={css.row} style={{ cursor: 'default' }}>
                <div className={css.rowMain}>
                  <span className={css.rowName}>{PROVIDER_NAMES[p]}</span>
                  <span className={css.muted}>
                    {!st
                      ? '…'
                      : st.needsReconnect
                        ? formatTemplate(S.toastLinkReconnect, { provider: PROVIDER_NAMES[p] })
                        : st.connected
                          ? st.externalEmail
                            ? formatTemplate(S.connectedAs, { email: st.externalEmail })
                            : S.connected
                          : st.configured
                            ? S.notConnected
                            : S.notConfigured}
                  </span>
                </div>
                {st?.connected && !st.needsReconnect ? (
                  <Button size="small" variant="outline" onClick={() => void disconnect(client, p).catch(() => showToast({ color: 'critical', message: S.settingsSaveFailed }))}>
                    {S.disconnect}
                  </Button>
                ) : (
                  <Button size="small" disabled={!st?.configured} onClick={() => void connect(p)}>
                    {S.connect}
                  </Button>
                )}
              </div>
            );
          })}
        </div>
      </DialogContent>
    </Dialog>
  );
}
