// The reminder to tell the client about the recording: one card, one button, hidden once.
import Head from 'next/head';
import { windowTitle } from '@/lib/routes';
import { useEffect, useRef, useState } from 'react';
import { MessageCircle } from 'lucide-react';
import { invokeQuiet } from '@/desktop';
import { useLocale } from '@/i18n/useLocale';
import { Button } from '@/ui/Button';
import { PageFrame } from '@/components/PageFrame';

export const CLOSE_AFTER_MS = 320;

export function PrivacyReminderToast() {
  const { strings: s } = useLocale();
  const p = s.privacyReminder;
  const [closing, setClosing] = useState(false);
  const closed = useRef(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);
  const dismiss = () => {
    // Further clicks while the card leaves do nothing.
    if (closed.current) return;
    closed.current = true;
    setClosing(true);
    timer.current = setTimeout(() => invokeQuiet('hide_privacy_reminder_toast'), CLOSE_AFTER_MS);
  };
  return (
    <div className="vt-privacy-toast" role="status" aria-live="polite" data-closing={closing ? 'true' : undefined} data-testid="privacy-toast">
      <Head>
        <title>{windowTitle(p.title)}</title>
      </Head>
      <MessageCircle size={24} aria-hidden="true" className="vt-privacy-toast-icon" />
      <div className="vt-privacy-toast-text">
        <strong>{p.title}</strong>
        <p>
          {p.body}
          <br />
          <br />
          {p.example}
        </p>
      </div>
      <Button onClick={dismiss} data-testid="privacy-toast-dismiss">
        {p.dismiss}
      </Button>
    </div>
  );
}

/** The toast window's page: transparent, nothing around the card. */
export function PrivacyReminderPage() {
  useEffect(() => {
    document.documentElement.classList.add('vt-surface-page');
    return () => document.documentElement.classList.remove('vt-surface-page');
  }, []);
  return (
    <PageFrame route="/privacy-reminder-toast" testId="page">
      <PrivacyReminderToast />
    </PageFrame>
  );
}
