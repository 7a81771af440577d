// What the active session page's tests share: feature flags from the cache, the generic toaster's
// toasts collected, and a clean page world after every case.
import { afterEach, beforeEach } from 'vitest';
import { cleanup } from '@testing-library/react';
import { noDesktop } from '../helpers';
import { FLAG_CACHE_KEY, loadFlags, resetFlags } from '@/analytics/flags';
import { setAnalyticsConfigForTests } from '@/analytics/config';
import { registerToastHost, resetToastsForTests, type Toast } from '@/lib/toast';

export async function flagsFromCache(values: Record<string, boolean>): Promise<void> {
  setAnalyticsConfigForTests({ key: 'phc_test', host: 'https://ingest.test', debug: false });
  localStorage.setItem(FLAG_CACHE_KEY, JSON.stringify({ flags: values, fetchedAt: Date.now(), distinctId: 'u1' }));
  await loadFlags('u1');
}

/** Installs the hooks; the returned list holds the toasts the generic toaster got in this case. */
export function pageWorld(): Toast[] {
  const toasts: Toast[] = [];
  beforeEach(() => {
    resetFlags();
    resetToastsForTests();
    toasts.length = 0;
    registerToastHost({ show: (t) => void toasts.push(t), hide: () => undefined });
  });
  afterEach(() => {
    cleanup();
    noDesktop();
    resetFlags();
    setAnalyticsConfigForTests(null);
    localStorage.clear();
  });
  return toasts;
}
