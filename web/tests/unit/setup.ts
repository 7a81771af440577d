// Components under test read any locale synchronously, as a page does once its locale has loaded.
// Loaded before any test file is imported: some read a dictionary at their top level.
import { configure } from '@testing-library/react';
import { LOCALES, loadStrings } from '@/i18n';

await Promise.all(LOCALES.map((code) => loadStrings(code)));

// findBy/waitFor give a loaded machine time; a missing element still fails.
configure({ asyncUtilTimeout: 5000 });
