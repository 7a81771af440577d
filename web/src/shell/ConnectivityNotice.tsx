import { useEffect } from 'react';
import { hideToast, showToast } from '@/lib/toast';
import { useLocale } from '@/i18n/useLocale';

const KEY = 'connectivity-offline';

export function ConnectivityNotice({ enabled }: { enabled: boolean }) {
  const { strings, isReady } = useLocale();
  useEffect(() => {
    if (!enabled || !isReady) return;
    const update = () => {
      if (navigator.onLine === false) {
        showToast({ key: KEY, color: 'warning', message: strings.connectivityOffline, durationMs: 0, vaxoSkip: true });
      } else hideToast(KEY);
    };
    update();
    window.addEventListener('online', update);
    window.addEventListener('offline', update);
    return () => {
      window.removeEventListener('online', update);
      window.removeEventListener('offline', update);
    };
  }, [enabled, isReady, strings]);
  return null;
}
