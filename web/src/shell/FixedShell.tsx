import type { ReactNode } from 'react';
import { useEffect } from 'react';
import { useCommonShell } from './common';
import { applyColorMode } from '@/lib/theme';

/** The website wizard's shell: always light. */
export function FixedShell({ children }: { children: ReactNode }) {
  useCommonShell({ idle: false, scroll: true, errors: false });
  useEffect(() => applyColorMode(false), []);
  return (
    <div className="vt-theme-root" data-color-mode="light">
      {children}
    </div>
  );
}
