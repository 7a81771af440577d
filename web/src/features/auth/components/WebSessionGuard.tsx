import { useEffect, useRef, useState } from 'react';
import type { Session, SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { isDesktopShell } from '@/desktop/shell';
import { Button } from '@/ui/Button';
import { AlertDialog, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { signOut } from '../lib/signOut';
import {
  decideTrust,
  forgetActivity,
  idleVerdict,
  lastActivity,
  noteActivity,
  storeTrust,
  storedTrust,
  TRUST_KEY,
  type Trust,
} from '../lib/webDeviceTrust';

/** Browser only: the new-browser question, the idle warning and the idle sign-out. */
export function WebSessionGuard({ client, session, strings }: { client: SupabaseClient; session: Session; strings: Strings }) {
  const [askDevice, setAskDevice] = useState(false);
  const [own, setOwn] = useState(false);
  const [warn, setWarn] = useState(false);
  const trust = useRef<Trust>('own');
  const s = strings.auth.webSession;

  useEffect(() => {
    if (isDesktopShell()) return;
    const usedWeb = session.user.user_metadata?.vantor_web_signed_in === true;
    const d = decideTrust(usedWeb);
    trust.current = d.trust;
    setAskDevice(d.ask);
    if (!d.ask && !storedTrust()) storeTrust(d.trust);
    if (d.markAccount) void client.auth.updateUser({ data: { vantor_web_signed_in: true } }).catch(() => undefined);
    if (lastActivity() === null) noteActivity(Date.now(), true);

    const onActivity = () => noteActivity(Date.now());
    const events = ['pointerdown', 'keydown', 'wheel', 'touchstart'] as const;
    events.forEach((e) => window.addEventListener(e, onActivity, { passive: true }));
    const check = () => {
      const v = idleVerdict(trust.current, Date.now(), lastActivity());
      if (v === 'sign_out') {
        forgetActivity();
        void signOut(client, strings, { keepUnsentRecordings: true, userId: session.user.id }).then(() =>
          window.location.replace('/'),
        );
      } else setWarn(v === 'warn');
    };
    const timer = setInterval(check, 30_000);
    const onVisible = () => document.visibilityState === 'visible' && check();
    document.addEventListener('visibilitychange', onVisible);
    const onStorage = (e: StorageEvent) => {
      if (e.key !== TRUST_KEY) return;
      const t = storedTrust();
      if (t) {
        trust.current = t;
        setAskDevice(false);
      }
    };
    window.addEventListener('storage', onStorage);
    return () => {
      events.forEach((e) => window.removeEventListener(e, onActivity));
      clearInterval(timer);
      document.removeEventListener('visibilitychange', onVisible);
      window.removeEventListener('storage', onStorage);
    };
  }, [client, session.user.id, session.user.user_metadata, strings]);

  const stay = () => {
    noteActivity(Date.now(), true);
    setWarn(false);
  };
  if (askDevice) {
    // The question has to be answered: Escape does not skip it.
    return (
      <AlertDialog open>
        <AlertDialogContent onEscapeKeyDown={(e) => e.preventDefault()}>
          <AlertDialogTitle>{s.deviceTitle}</AlertDialogTitle>
          <label className="vt-consent">
            <input type="checkbox" checked={own} onChange={(e) => setOwn(e.target.checked)} />
            <span>{s.ownComputer}</span>
          </label>
          <AlertDialogDescription className="vt-card-body">{s.ownComputerHint}</AlertDialogDescription>
          <Button
            onClick={() => {
              trust.current = own ? 'own' : 'shared';
              storeTrust(trust.current);
              setAskDevice(false);
            }}
          >
            {s.deviceContinue}
          </Button>
        </AlertDialogContent>
      </AlertDialog>
    );
  }
  if (warn) {
    // Escape is an answer too: the user is here.
    return (
      <AlertDialog open onOpenChange={(open) => !open && stay()}>
        <AlertDialogContent>
          <AlertDialogTitle>{s.idleWarningTitle}</AlertDialogTitle>
          <AlertDialogDescription className="vt-card-body">{s.idleWarningBody}</AlertDialogDescription>
          <Button onClick={stay}>{s.stay}</Button>
        </AlertDialogContent>
      </AlertDialog>
    );
  }
  return null;
}
