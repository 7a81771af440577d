import type { ReactNode } from 'react';
import { useEffect } from 'react';
import { useColorMode } from '@/lib/theme';
import { useCommonShell } from './common';
import { onMenuAction } from '@/desktop/menu';
import { storeLocale } from '@/i18n/useLocale';

/** The light widget's shell: only the essentials, and of the menu actions only "locale". */
export function LightShell({ children }: { children: ReactNode }) {
  useCommonShell({ idle: true, scroll: true, errors: true });
  useEffect(
    () =>
      onMenuAction((a) => {
        if (a.action === 'locale') storeLocale(a.locale);
      }),
    [],
  );
  const mode = useColorMode();
  return (
    <div className="vt-theme-root" data-color-mode={mode}>
      {children}
    </div>
  );
}
