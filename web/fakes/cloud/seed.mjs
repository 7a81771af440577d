// Tables the pages of this build use, their unique keys, and the seed account with its data.
import { randomUUID } from 'node:crypto';
import { CLIENT_PAGE_SCHEMA, fillClientFile, seedClientPage } from './clientPage.mjs';
import { seedSessions } from './sessionSeed.mjs';
import { ASK_SCHEMA } from './askFunctions.mjs';
import { INSIGHTS_SCHEMA } from './insightsRpcs.mjs';
import { SITE_STATS_SCHEMA, seedSiteStats } from './siteStats.mjs';

export const SCHEMA = {
  therapists: { unique: [['user_id']] },
  clients: { unique: [] },
  sessions: { unique: [] },
  session_notes: { unique: [['session_id', 'recording_draft_id', 'recording_draft_note_index']] },
  // The methods list is the service's shared reference list: everyone reads it, signed in or not
  // (the site creation wizard reads it with the anonymous key).
  methodologies: { unique: [['therapist_id', 'name']], shared: true },
  therapist_usernames: { unique: [['username']] },
  appointments: { unique: [] },
  appointment_series_splits: { unique: [] },
  appointment_instance_overrides: { unique: [['appointment_id', 'date_key']] },
  schedule_settings: { unique: [['therapist_id']] },
  therapist_site_settings: { unique: [['therapist_id']] },
  therapist_profiles: { unique: [['id']] },
  booking_requests: { unique: [] },
  note_points: { unique: [] },
  notes: { unique: [] },
  transcripts: { unique: [] },
  user_methodologies: { unique: [['user_id', 'methodology_id']] },
  booking_links: { unique: [['token']] },
  client_agreement_headings: { unique: [] },
  client_feedback_invites: { unique: [['therapist_id', 'client_id']] },
  schedule_calendar_feeds: { unique: [['therapist_id']] },
  therapist_contract_documents: {
    unique: [],
    // The service numbers versions and chooses where the file goes.
    defaults: (() => {
      let version = 0;
      return () => ({ version: (version += 1), storage_path: `docs/${randomUUID()}.pdf`, published_at: null, archived_at: null });
    })(),
  },
  booking_waitlist: { unique: [] },
  recording_handoffs: { unique: [], defaults: () => ({ status: 'pending' }) },
  therapist_app_presence: { unique: [['user_id']] },
  ...CLIENT_PAGE_SCHEMA,
  ...ASK_SCHEMA,
  client_files: { unique: [], fill: fillClientFile },
  note_templates: { unique: [] },
  user_summary_preferences: { unique: [] },
  // Insights: per-session statistics (written by the service), hidden examples and episodes.
  session_insights: { unique: [['session_id']] },
  insights_example_marks: { unique: [['session_id', 'example_key']] },
  skill_episode_marks: { unique: [['episode_id']] },
  ...INSIGHTS_SCHEMA,
  ...SITE_STATS_SCHEMA,
  // Main window: the shared countries list and note templates.
  countries: { unique: [['code']], shared: true },
};

/** A few countries of the shared countries list (readable by everyone). */
export const COUNTRIES = [
  { code: 'DE', name_en: 'Germany', gated: false },
  { code: 'PT', name_en: 'Portugal', gated: false },
  { code: 'RU', name_en: 'Russia', gated: true },
  { code: 'US', name_en: 'United States', gated: false },
];

/** Read-only views and the table each one shows. */
export const VIEWS = {
  note_points_live: 'note_points',
};

export const SEED_EMAIL = 'demo@vantor.test';
export const ADMIN_EMAIL = 'admin@vantor.test';

export function seedInto({ tables, makeUser, storage, seedState }) {
  const demo = makeUser(SEED_EMAIL, { full_name: 'Demo Therapist' });
  demo.password = 'demo-password';
  tables.seed('therapists', demo.id, [{ id: 'therapist-demo', user_id: demo.id, full_name: 'Demo Therapist', locale: 'en' }]);
  tables.seed('clients', demo.id, [
    { id: 'client-1', therapist_id: demo.id, name: 'Velna (example)', display_name: 'Velna K.', manual_pattern_notes: 'Prefers evening sessions.', methodology_id: 'method-cbt', client_order_position: 1, archived_at: null, created_at: '2026-11-20T09:00:00Z' },
    { id: 'client-2', therapist_id: demo.id, name: 'Anna K.', display_name: 'Anna K.', is_demo: false, client_order_position: 0, archived_at: null, created_at: '2026-11-21T09:00:00Z' },
  ]);
  tables.seed('sessions', demo.id, [
    { id: '0f8fad5b-d9cb-469f-a165-70867728950e', therapist_id: 'therapist-demo', client_id: 'client-1', started_at: '2026-12-01T10:00:00Z', session_date: '2026-12-01', status: 'ready', ai_title: 'First meeting', created_at: '2026-12-01T10:00:00Z' },
    { id: '5b1c6f3e-2a7d-4e0f-9c41-7d2e8a6b3f10', therapist_id: demo.id, client_id: 'client-2', status: 'ready', session_date: '2026-12-03', created_at: '2026-12-03T15:30:00Z', duration_seconds: 3000 },
  ]);
  seedClientPage(tables, demo.id);
  seedSessions({ tables, storage, user: demo });
  tables.seed('transcripts', demo.id, [
    { id: 'transcript-anna-1', therapist_id: demo.id, session_id: '5b1c6f3e-2a7d-4e0f-9c41-7d2e8a6b3f10', body: 'We talked about the lighthouse dream and the fear of open water.' },
  ]);
  // The main window reads these columns of the seed therapist's profile.
  Object.assign(tables.table('therapist_profiles').find((r) => r.id === demo.id), {
    display_name: 'Demo Therapist', country_code: 'PT', schedule_section_enabled: true, site_section_enabled: false, client_sort_mode: 'manual', username: null, avatar_updated_at: null,
  });
  tables.seed('countries', null, COUNTRIES);
  seedSiteStats(tables, demo.id, Date.now());
  // A therapist with a profile and nothing else yet (the first run), and an account without a profile.
  const fresh = makeUser('fresh@vantor.test', { full_name: 'Fresh Therapist' });
  fresh.password = 'demo-password';
  tables.seed('therapist_profiles', fresh.id, [
    { id: fresh.id, display_name: 'Fresh Therapist', country_code: 'DE', default_method: 'other', schedule_section_enabled: true, site_section_enabled: false, client_sort_mode: null, username: null, avatar_path: null, avatar_updated_at: null },
  ]);
  const newcomer = makeUser('new@vantor.test', { full_name: 'New Therapist' });
  newcomer.password = 'demo-password';
  // An operator of the admin pages, with no therapist data.
  const admin = makeUser(ADMIN_EMAIL, { full_name: 'Operator' });
  admin.password = 'demo-password';
  seedState.admins.add(admin.id);
  seedState.testSignins.set('test-signin-token-0000000001', { email: 'invited@vantor.test', hasAccount: false });
  seedState.siteDrafts.set('site-draft-token-00000000001', { needsConfirm: true });
  storage.set('app-releases/latest.json', {
    bytes: Buffer.from(JSON.stringify({ version: '0.40.0', notes: 'Fixes and improvements.' })),
    contentType: 'application/json',
    owner: null,
  });
}
