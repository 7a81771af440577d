#!/usr/bin/env node
// Starts the fake cloud on a free loopback port for the program test and signs in its seeded
// account. Writes {url, anonKey, session, site, tusProxy} to the file named by the first argument
// once it is ready, then serves until SIGTERM. With VANTOR_E2E_SITE=1 the seeded therapist also
// has a public site with the website section on, served by a loopback site server whose address
// is `site`.
// VANTOR_E2E_FLAGS names feature flags (comma-separated) the cloud turns on. With
// VANTOR_E2E_TUS_PROXY=1 the recordings' tus uploads go through the fault proxy of
// tests/support/fault_proxy.mjs, whose address is `tusProxy`.
import { writeFileSync, renameSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { startFakeCloud, FAKE_ANON_KEY } = await import(path.join(here, '../../web/fakes/cloud/server.mjs'));
const { SEED_EMAIL } = await import(path.join(here, '../../web/fakes/cloud/seed.mjs'));

const out = process.argv[2];
if (!out) {
  console.error('usage: fake_cloud.mjs READY_FILE');
  process.exit(2);
}
const cloud = await startFakeCloud({ port: 0 });
const res = await fetch(`${cloud.url}/auth/v1/token?grant_type=password`, {
  method: 'POST',
  headers: { apikey: FAKE_ANON_KEY, 'content-type': 'application/json' },
  body: JSON.stringify({ email: SEED_EMAIL, password: 'demo-password' }),
});
if (!res.ok) {
  console.error(`fake cloud: sign-in failed with ${res.status}`);
  process.exit(1);
}
const session = await res.json();

let site = null;
if (process.env.VANTOR_E2E_SITE === '1') {
  const { startFakeSite } = await import(path.join(here, 'fake_site.mjs'));
  site = await startFakeSite();
  const profile = cloud.tables.visible('therapist_profiles', session.user.id)[0];
  // The announcement of the site would cover the editor: it counts as seen.
  Object.assign(profile, { username: 'demo_site', site_section_enabled: true, site_announce_seen_at: new Date().toISOString() });
  cloud.seedState.flags['vantor-therapist-site'] = true;
}
for (const flag of (process.env.VANTOR_E2E_FLAGS ?? '').split(',').filter(Boolean)) cloud.seedState.flags[flag] = true;
let tusProxy = null;
if (process.env.VANTOR_E2E_TUS_PROXY === '1') {
  const { startFaultProxy } = await import(path.join(here, '../support/fault_proxy.mjs'));
  tusProxy = await startFaultProxy(cloud.port);
  cloud.seedState.tusBase = `http://127.0.0.1:${tusProxy.port}`;
}
writeFileSync(
  `${out}.tmp`,
  JSON.stringify({ url: cloud.url, anonKey: cloud.anonKey, session, site: site?.url ?? null, tusProxy: cloud.seedState.tusBase }),
);
renameSync(`${out}.tmp`, out);

const stop = async () => {
  await site?.close();
  await tusProxy?.close();
  await cloud.close();
  process.exit(0);
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
