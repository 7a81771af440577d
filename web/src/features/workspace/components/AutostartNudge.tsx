// Meeting detection works only while the program runs: a card offers to start it at login.
import { useEffect, useState } from 'react';
import { Button } from '@/ui/Button';
import { readLocal, writeLocal } from '@/lib/storage';
import type { Strings } from '@/i18n';

export const AUTOSTART_NUDGE_KEY = 'vantor:autostart-nudge-dismissed';

export interface AutostartNudgeDeps {
  meetingDetectionOn: () => Promise<boolean>;
  autostartOn: () => Promise<boolean>;
  enableAutostart: () => Promise<void>;
  track: (event: string, props?: Record<string, unknown>) => void;
  log: (line: string) => void;
}

export interface AutostartNudgeProps {
  strings: Strings;
  /** Desktop program only, and not while the assistant asks its own questions. */
  allowed: boolean;
  deps: AutostartNudgeDeps;
}

export function AutostartNudge({ strings, allowed, deps }: AutostartNudgeProps) {
  const t = strings.main.autostartNudge;
  const [shown, setShown] = useState(false);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    if (!allowed || readLocal(AUTOSTART_NUDGE_KEY) === '1') return;
    let live = true;
    void Promise.all([deps.meetingDetectionOn(), deps.autostartOn()]).then(
      ([detecting, starts]) => {
        if (live) setShown(detecting && !starts);
      },
      (e: unknown) => deps.log(`autostart_nudge_check_failed ${e instanceof Error ? e.message : String(e)}`),
    );
    return () => {
      live = false;
    };
    // Looked at once per showing of the shell.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [allowed]);

  if (!shown) return null;
  const close = () => {
    writeLocal(AUTOSTART_NUDGE_KEY, '1');
    setShown(false);
  };
  const enable = async () => {
    setBusy(true);
    try {
      await deps.enableAutostart();
      deps.track('autostart_toggled', { enabled: true, surface: 'nudge' });
      close();
    } catch (e) {
      // Not started at login after all: the card stays for another try.
      deps.log(`autostart_enable_failed ${e instanceof Error ? e.message : String(e)}`);
    } finally {
      setBusy(false);
    }
  };
  return (
    <section className="vt-card vt-autostart-nudge" data-testid="autostart-nudge" aria-labelledby="vt-autostart-title">
      <h2 id="vt-autostart-title" className="vt-card-title">
        {t.title}
      </h2>
      <p className="vt-card-body">{t.body}</p>
      <div className="vt-card-actions">
        <Button onClick={() => void enable()} disabled={busy}>
          {t.enable}
        </Button>
        <Button
          variant="ghost"
          onClick={() => {
            deps.track('autostart_nudge_dismissed');
            close();
          }}
        >
          {t.dismiss}
        </Button>
      </div>
    </section>
  );
}
