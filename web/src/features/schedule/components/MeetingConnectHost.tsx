// The main window's answer to "vantor://meeting-connect": the link is checked against the flow this
// window started, previewed, confirmed by the user in a dialog and finished. The claim is never logged.
import { useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { listenDeepLinks } from '@/desktop/deepLinks';
import type { Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { useLatest } from '@/lib/useLatest';
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import { DialogActions } from '@/ui/Dialog';
import { type Provider, PROVIDER_NAMES } from '../api/meetingHub';
import { handleMeetingConnect } from '../lib/meetingConnect';

interface Ask {
  provider: Provider;
  email: string | null;
  answer: (yes: boolean) => void;
}

interface Props {
  strings: Strings;
  client: SupabaseClient | null;
}

export function MeetingConnectHost({ strings, client }: Props) {
  const [ask, setAsk] = useState<Ask | null>(null);
  const stringsRef = useLatest(strings);
  const clientRef = useLatest(client);
  const seen = useRef(new Set<string>());

  useEffect(
    () =>
      listenDeepLinks('meeting-connect', (link) => {
        void (async () => {
          const confirm = (provider: Provider, email: string | null) => new Promise<boolean>((answer) => setAsk({ provider, email, answer }));
          const outcome = await handleMeetingConnect(clientRef.current, link.url, seen.current, confirm);
          const t = stringsRef.current.main.settings.integrationsSection;
          if (outcome.ok) showToast({ color: 'positive', message: t.toastConnected });
          else if (outcome.reason !== 'ignored' && outcome.reason !== 'cancelled') showToast({ color: 'warning', message: t.toastConnectClaimFailed });
        })();
      }),
    [clientRef, stringsRef],
  );

  const close = (yes: boolean) => {
    ask?.answer(yes);
    setAsk(null);
  };
  const t = strings.main.settings.integrationsSection;
  const name = ask ? PROVIDER_NAMES[ask.provider] : '';
  return (
    <AlertDialog open={ask !== null} onOpenChange={(open) => !open && close(false)}>
      <AlertDialogContent data-testid="meeting-connect-confirm">
        <AlertDialogTitle>{ask ? t.confirmConnectTitle(ask.email, name) : ''}</AlertDialogTitle>
        <AlertDialogDescription>{t.confirmConnectBody(name)}</AlertDialogDescription>
        <DialogActions>
          <AlertDialogCancel asChild>
            <Button variant="ghost">{t.cancel}</Button>
          </AlertDialogCancel>
          <AlertDialogAction asChild>
            <Button onClick={() => close(true)}>{t.connect}</Button>
          </AlertDialogAction>
        </DialogActions>
      </AlertDialogContent>
    </AlertDialog>
  );
}
