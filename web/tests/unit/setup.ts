// Components under test read any locale synchronously, as a page does once its locale has loaded.
import { beforeAll } from 'vitest';
import { configure } from '@testing-library/react';
import { LOCALES, loadStrings } from '@/i18n';

beforeAll(async () => {
  await Promise.all(LOCALES.map((code) => loadStrings(code)));
});

// findBy/waitFor give a loaded machine time; a missing element still fails.
configure({ asyncUtilTimeout: 5000 });
