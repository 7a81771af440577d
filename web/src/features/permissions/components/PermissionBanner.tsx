// "Recording is off": the banner at the top of the main window's content while a permission is missing.
import { useEffect, useMemo, useRef, useState } from 'react';
import { TriangleAlert } from 'lucide-react';
import { track } from '@/analytics';
import { useLocale } from '@/i18n/useLocale';
import { Button } from '@/ui/Button';
import { useIsDesktopShell } from '@/desktop/shell';
import { notePromptShown } from '../lib/analytics';
import { PermissionStore, missingForBanner, usePermissionStatuses } from '../lib/store';
import { markPermissionRequested, openPermissionSettings, requestSystemPermission, restartApp } from '../lib/status';

const SURFACE = 'permission_banner';

export function PermissionBanner({ store }: { store: PermissionStore }) {
  const desktop = useIsDesktopShell();
  return desktop ? <Banner store={store} /> : null;
}

function Banner({ store }: { store: PermissionStore }) {
  const { strings: s } = useLocale();
  const b = s.main.permissionBanner;
  const { statuses } = usePermissionStatuses(store);
  const missing = useMemo(() => missingForBanner(statuses), [statuses]);
  const key = missing.join(',');
  const [restart, setRestart] = useState(false);
  const announced = useRef<string>('');
  useEffect(() => {
    if (!key || announced.current === key) return;
    announced.current = key;
    track('permission_banner_shown', { missing });
  }, [key, missing]);
  if (missing.length === 0) return null;

  const text = missing.length > 1 ? b.both : missing[0] === 'microphone' ? b.microphone : b.screen;
  const fix = async () => {
    if (restart) {
      track('permission_banner_clicked', { missing, action: 'restart' });
      restartApp();
      return;
    }
    const kind = missing[0];
    const action = kind === 'microphone' && statuses?.microphone === 'notDetermined' ? 'system_prompt' : 'settings_deeplink';
    track('permission_banner_clicked', { missing, action });
    notePromptShown(kind, SURFACE, action);
    if (action === 'system_prompt') {
      markPermissionRequested(kind);
      await requestSystemPermission(kind);
    } else {
      await openPermissionSettings(kind);
      if (kind === 'screen') setRestart(true);
    }
    void store.refresh();
  };
  return (
    <div className="vt-permission-banner" role="alert" data-testid="permission-banner">
      <TriangleAlert size={16} aria-hidden="true" />
      <span>{text}</span>
      <Button size="small" onClick={() => void fix()} data-testid="permission-banner-fix">
        {restart ? b.restart : b.fix}
      </Button>
    </div>
  );
}
