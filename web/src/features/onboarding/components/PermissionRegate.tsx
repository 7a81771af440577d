// In the program, the main shell is covered while the microphone access it needs is switched off.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { invoke, invokeOr, invokeQuiet, isDesktopShell } from '@/desktop';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';

/** The microphone's state, or null when the program cannot tell (nothing is blocked then). */
async function microphoneState(): Promise<string | null> {
  try {
    const p = await invoke<Record<string, unknown>>('check_permissions', {});
    return typeof p?.microphone === 'string' ? p.microphone : null;
  } catch {
    return null;
  }
}

export function PermissionRegate({ strings, children }: { strings: Strings; children: ReactNode }) {
  const t = strings.main.permissionRegate;
  const desktop = isDesktopShell();
  const [state, setState] = useState<string | null | undefined>(desktop ? undefined : null);
  const [deferred, setDeferred] = useState(false);
  const shown = useRef(false);

  useEffect(() => {
    if (!desktop) return;
    let alive = true;
    const read = () =>
      void microphoneState().then((s) => {
        if (!alive) return;
        setState((prev) => {
          if (prev && prev !== 'granted' && s === 'granted') track('permission_granted', { kind: 'microphone', surface: 're_gate' });
          return s;
        });
      });
    read();
    window.addEventListener('focus', read);
    return () => {
      alive = false;
      window.removeEventListener('focus', read);
    };
  }, [desktop]);

  const missing = state !== undefined && state !== null && state !== 'granted' && !deferred;
  useEffect(() => {
    if (missing && !shown.current) track('permission_regate_shown', { missing: ['microphone'] });
    shown.current = missing;
  }, [missing]);

  if (state === undefined) return <div className="vt-busy" aria-busy="true" />;
  if (!missing) return <>{children}</>;
  const fix = async () => {
    if (state === 'notDetermined') setState(await invokeOr<string>('request_permission', { kind: 'microphone' }, state));
    else invokeQuiet('open_permission_settings', { kind: 'microphone' });
  };
  return (
    <div className="vt-onboarding" data-testid="permission-regate">
      <EmptyState
        title={t.title}
        description={t.body}
        action={
          <div className="vt-row">
            <Button onClick={() => void fix()}>{t.fix}</Button>
            <Button variant="ghost" onClick={() => setDeferred(true)}>
              {t.later}
            </Button>
          </div>
        }
      />
    </div>
  );
}
