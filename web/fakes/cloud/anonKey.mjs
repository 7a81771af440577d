// The publishable key of the fake and local cloud: public by nature, it is built into the pages.
export const FAKE_ANON_KEY = 'sb_publishable_fakecloud0000000000000000000';
