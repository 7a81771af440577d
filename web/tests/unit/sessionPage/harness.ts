// The session page's tests against the fake cloud: the cloud, the seed account signed in, and a clean
// page, toast host and page cache after each test.
import { afterEach, beforeAll } from 'vitest';
import { cleanup } from '@testing-library/react';
import { getSupabaseClient } from '@/cloud/client';
import { clearSessionPageDataCaches } from '@/features/sessionPage/api/pageData';
import { resetToastsForTests } from '@/lib/toast';
import { noDesktop, serveFakeCloud, type FakeCloud } from '../helpers';

/** Generous waits: the page is large for jsdom, and CI runs many suites at once. */
export const wait = { timeout: 15_000 };

/** Serves the fake cloud signed in as the seed account; `get()` is the running cloud. */
export function sessionPageSuite(): { get: () => FakeCloud } {
  let cloud: FakeCloud | null = null;
  serveFakeCloud((c) => {
    cloud = c;
  });
  beforeAll(async () => {
    const { error } = await getSupabaseClient()!.auth.signInWithPassword({ email: 'demo@vantor.test', password: 'demo-password' });
    if (error) throw error;
  });
  afterEach(() => {
    cleanup();
    noDesktop();
    resetToastsForTests();
    clearSessionPageDataCaches();
  });
  return {
    get: () => {
      if (!cloud) throw new Error('the fake cloud has not started');
      return cloud;
    },
  };
}
