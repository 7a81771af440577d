#!/usr/bin/env node
// Exports the pages configured for the fake cloud into .e2e-out/ (skipped when up to date).
import { FAKE_ANON_KEY } from '../../fakes/cloud/server.mjs';
import { buildForFakeCloud, fakeCloudUrl } from './setup.mjs';

console.log(`web: fake-cloud pages in ${buildForFakeCloud(fakeCloudUrl(), FAKE_ANON_KEY)}`);
