import type { PluralForms } from '@/i18n/types';

export const clientTests = {
  claimedToast: {
    one: '{count} client added from test links',
    other: '{count} clients added from test links',
  } as PluralForms,
};

export type ClientTestsStrings = typeof clientTests;
