// "Permissions" in the desktop program: the rows this platform has, read on open, focus and return.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Strings } from '@/i18n';
import { track } from '@/analytics';
import { Button } from '@/ui/Button';
import type { PermissionKind, PermissionStatus } from '@/features/permissions';
import { askPermission, openPermissionSettings, readPermissions } from '../api/desktop';
import { Card, Row, SectionHead } from './parts';

type Reading = { kinds: PermissionKind[]; states: Partial<Record<PermissionKind, PermissionStatus>> };

export function PermissionsSection({ strings }: { strings: Strings }) {
  const S = strings.settingsPage.permissions;
  const [reading, setReading] = useState<Reading | null>(null);
  const last = useRef<Reading | null>(null);

  const read = useCallback(async () => {
    const r = await readPermissions();
    const before = last.current;
    if (before) for (const k of r.kinds) if (r.states[k] === 'granted' && before.states[k] !== 'granted') track('permission_granted', { kind: k, surface: 'settings' });
    last.current = r;
    setReading(r);
    return r;
  }, []);

  useEffect(() => {
    void read();
    const again = () => document.visibilityState === 'visible' && void read();
    window.addEventListener('focus', again);
    document.addEventListener('visibilitychange', again);
    return () => {
      window.removeEventListener('focus', again);
      document.removeEventListener('visibilitychange', again);
    };
  }, [read]);

  const act = async (kind: PermissionKind, state: PermissionStatus) => {
    const prompt = state === 'notDetermined' || state === 'unknown';
    if (prompt) await askPermission(kind);
    else await openPermissionSettings(kind);
    const r = await read();
    if (r.states[kind] !== 'granted') track('permission_not_granted', { kind, surface: 'settings', before: state, action: prompt ? 'system_prompt' : 'settings_deeplink' });
  };

  const recordingReady = !!reading && reading.kinds.filter((k) => k !== 'notifications').every((k) => reading.states[k] === 'granted');
  const label: Partial<Record<PermissionKind, [string, string]>> = {
    microphone: [S.microphone, S.microphoneBody],
    notifications: [S.notifications, S.notificationsBody],
  };

  return (
    <>
      <SectionHead title={S.title} description={S.description} />
      {reading ? (
        <div className="vt-set-banner" data-ok={recordingReady} data-testid="permissions-banner">
          <span className="vt-set-row-label">{recordingReady ? S.readyTitle : S.needTitle}</span>
          <span className="vt-set-row-body">{recordingReady ? S.readyBody : S.needBody}</span>
        </div>
      ) : null}
      <Card testId="settings-permissions">
        {(reading?.kinds ?? []).map((k) => {
          const state = reading?.states[k] ?? 'unknown';
          return (
            <Row key={k} label={label[k]?.[0] ?? k} body={label[k]?.[1]} testId={`permission-${k}`}>
              {k === 'microphone' ? <span className="vt-set-badge">{S.required}</span> : null}
              {state === 'granted' ? (
                <span className="vt-set-row-body">{S.granted}</span>
              ) : (
                <Button size="small" onClick={() => void act(k, state)}>
                  {state === 'notDetermined' || state === 'unknown' ? S.allow : S.openSettings}
                </Button>
              )}
            </Row>
          );
        })}
      </Card>
      <p className="vt-set-note">{S.note}</p>
    </>
  );
}
