// The client page's part of the fake cloud: its tables, seed rows and server functions.

export const CLIENT_PAGE_SCHEMA = {
  client_contacts: { unique: [] },
  client_notes: { unique: [] },
  client_files: { unique: [] },
  client_summaries: { unique: [['client_id']] },
  client_block_content: { unique: [['client_id', 'block_key', 'methodology_id']] },
  client_summary_segments: { unique: [['client_id', 'segment_id']] },
  user_overview_preferences: { unique: [] },
  client_test_links: { unique: [['token']] },
};

export const CLIENT_FILES_BUCKET = 'client-files';
const FILE_STEP_MS = 1500;
const DAY = 86_400_000;

/** Gives a new client file its storage place, as the service's insert trigger does. */
export function fillClientFile(row, uid) {
  if (row.storage_path) return;
  Object.assign(row, {
    therapist_id: row.therapist_id ?? uid,
    storage_bucket: CLIENT_FILES_BUCKET,
    storage_path: `${uid}/${row.client_id}/${row.id}`,
    status: row.status ?? 'uploading',
    failure_code: null,
    actual_size_bytes: null,
    stt_submitted_at: null,
    quality_flags: [],
    uploaded_at: row.uploaded_at ?? row.created_at,
  });
}

export function seedClientPage(tables, uid) {
  const iso = (ms) => new Date(ms).toISOString();
  const t0 = Date.parse('2026-12-01T10:00:00Z');
  tables.seed('therapist_profiles', uid, [{ id: uid, full_name: 'Demo Therapist', default_method: 'cbt', languages: ['en', 'ru'], avatar_path: null }]);
  tables.seed('methodologies', null, [
    { id: 'method-cbt', slug: 'cbt', name: 'CBT', sort_order: 1 },
    { id: 'method-act', slug: 'act', name: 'ACT', sort_order: 2 },
    { id: 'method-group', slug: 'group_goal_100', name: 'Group', sort_order: 3 },
  ]);
  tables.seed('user_methodologies', uid, [{ user_id: uid, methodology_id: 'method-cbt' }]);
  tables.seed('client_contacts', uid, [
    { id: 'contact-1', client_id: 'client-1', therapist_id: uid, contact_type: 'phone', value: '+14155550123', is_primary: true, sort_order: 10, created_at: iso(t0) },
    { id: 'contact-2', client_id: 'client-1', therapist_id: uid, contact_type: 'telegram', value: 'velna_k', is_primary: false, sort_order: 30, created_at: iso(t0) },
  ]);
  tables.seed('sessions', uid, [
    { id: 'session-c1-2', therapist_id: uid, client_id: 'client-1', session_date: '2026-12-08', status: 'ready', ai_title: 'Sleep and the new job', title: null, created_at: iso(t0 + 7 * DAY), note_status: 'ready' },
    { id: 'session-c1-3', therapist_id: uid, client_id: 'client-1', session_date: '2026-12-15', status: 'ready', ai_title: null, title: null, created_at: iso(t0 + 14 * DAY), note_status: 'ready' },
  ]);
  tables.seed('transcripts', uid, [
    { id: 'tr-c1-2', session_id: 'session-c1-2', duration_seconds: 3120 },
    { id: 'tr-c1-3', session_id: 'session-c1-3', duration_seconds: 2710 },
  ]);
  tables.seed('notes', uid, [
    { id: 'note-c1-3', session_id: 'session-c1-3', created_at: iso(t0 + 14 * DAY), body: '## Summary\n- **Worries about the move** came up again (source: t3)', edited_body: null },
  ]);
  tables.seed('client_notes', uid, [
    { id: 'cnote-1', client_id: 'client-1', therapist_id: uid, kind: 'note', body: 'Asked to move sessions to Thursdays.', source: 'telegram', forwarded: false, deleted_at: null, created_at: iso(t0 + 3 * DAY) },
  ]);
  tables.seed('client_files', uid, [
    {
      id: 'file-1', therapist_id: uid, client_id: 'client-1', storage_bucket: CLIENT_FILES_BUCKET, storage_path: `${uid}/client-1/file-1`,
      original_name: 'Intake form.pdf', mime_type: 'application/pdf', size_bytes: 48_213, actual_size_bytes: 48_213, status: 'processed',
      failure_code: null, stt_submitted_at: null, is_multichannel: false, quality_flags: [], uploaded_at: iso(t0 + DAY), created_at: iso(t0 + DAY),
    },
  ]);
  const point = (id, text, extra = {}) => ({ id, text, citations: [], edited: false, updated_at: iso(t0 + 14 * DAY), level: null, created_in_session_id: null, last_seen_at: '2026-12-15', ...extra });
  tables.seed('client_block_content', uid, [
    { client_id: 'client-1', block_key: 'risks', methodology_id: null, points: [point('pt-r1', 'No signs of self-harm; sleep is short before deadlines.', { level: 'risk' })], block_source: 'generated', source_ids: [], generated_at: iso(t0 + 14 * DAY), updated_at: iso(t0 + 14 * DAY), faithfulness_score: 0.92, quality_score: 0.88 },
    { client_id: 'client-1', block_key: 'where-we-are-now', methodology_id: null, points: [point('pt-w1', 'Moving to a new city in spring; worries about losing friends.', { citations: ['seg-1'] }), point('pt-w2', 'Started keeping a sleep diary.')], block_source: 'generated', source_ids: [], generated_at: iso(t0 + 14 * DAY), updated_at: iso(t0 + 14 * DAY), faithfulness_score: 0.7, quality_score: 0.81 },
    { client_id: 'client-1', block_key: 'cbt:cognitive-profile', methodology_id: 'method-cbt', points: [point('pt-c1', 'Core belief: "I have to manage everything alone."'), point('pt-c0', 'Catastrophising about exams.', { last_seen_at: '2025-06-01' })], block_source: 'generated', source_ids: [], generated_at: iso(t0 + 14 * DAY), updated_at: iso(t0 + 14 * DAY), faithfulness_score: null, quality_score: null },
  ]);
  tables.seed('client_summary_segments', uid, [
    { client_id: 'client-1', segment_id: 'seg-1', file: '', kind: 'transcript', text: 'I keep thinking I will be alone there.', session_id: 'session-c1-3', speaker_role: 'client', start_seconds: 754 },
  ]);
  tables.seed('client_summaries', uid, [
    { id: 'summary-1', client_id: 'client-1', therapist_id: uid, method_type: 'cbt', methodology_id: 'method-cbt', body: 'Velna is preparing a move.', structure: null, summary_source: 'generated', quality_flags: [], created_at: iso(t0), updated_at: iso(t0 + 14 * DAY) },
  ]);
  tables.seed('client_test_links', uid, [
    { id: 'link-1', client_id: 'client-1', token: 'answered-token-1', test_id: 'phq9', locale: 'en', created_at: iso(t0), expires_at: iso(t0 + 14 * DAY), sent_at: iso(t0), revoked_at: null, completed_at: iso(t0 + DAY), score: 18, band: null, flagged: false, content: { items: Array.from({ length: 9 }, (_, i) => ({ text: `Question ${i + 1}`, answer: 'Several days', points: 2 })) }, telemetry_link_id: null },
    { id: 'link-2', client_id: 'client-1', token: 'answered-token-2', test_id: 'phq9', locale: 'en', created_at: iso(t0 + 14 * DAY), expires_at: iso(t0 + 28 * DAY), sent_at: iso(t0 + 14 * DAY), revoked_at: null, completed_at: iso(t0 + 15 * DAY), score: 12, band: null, flagged: false, content: { items: Array.from({ length: 9 }, (_, i) => ({ text: `Question ${i + 1}`, answer: 'Not at all', points: i < 6 ? 2 : 0 })) }, telemetry_link_id: null },
  ]);
}

/**
 * Server functions of the client page. `ctx` gives the tables, the stored objects, the clock and a
 * timer scheduler, so processing a file moves on as the service would.
 */
export function clientPageFunctions(ctx) {
  const { tables, storage, now } = ctx;
  const q = (o) => new URLSearchParams(o);
  const nowIso = () => new Date(now()).toISOString();
  const fileOf = (user, id) => tables.visible('client_files', user.id).find((r) => r.id === id);
  const unauthorized = [401, { error: 'unauthorized', message: 'Sign in first.' }];

  const processFile = (row) => {
    setTimeout(() => {
      if (row.status !== 'processing') return;
      Object.assign(row, { status: 'processed', updated_at: nowIso() });
      ctx.keep();
    }, ctx.fileStepMs ?? FILE_STEP_MS);
  };

  return {
    async finalizeClientFile(body, user) {
      if (!user) return unauthorized;
      const row = fileOf(user, body.client_file_id);
      if (!row) return [404, { error: 'client_file_not_found', message: 'No such file.' }];
      const obj = storage.get(`${row.storage_bucket}/${row.storage_path}`);
      if (!obj) return [409, { error: 'client_file_upload_not_finalized', message: 'The file has not arrived.' }];
      if (row.status === 'uploading') Object.assign(row, { status: 'ready_for_processing', actual_size_bytes: obj.bytes?.length ?? row.size_bytes });
      return [200, { client_file_id: row.id, status: row.status }];
    },
    async routeClientFile(body, user) {
      if (!user) return unauthorized;
      const row = fileOf(user, body.client_file_id);
      if (!row) return [404, { error: 'client_file_not_found', message: 'No such file.' }];
      if (row.status !== 'ready_for_processing') return [409, { error: 'invalid_client_file_status', message: 'Not ready.' }];
      row.status = 'processing';
      processFile(row);
      return [200, { ok: true }];
    },
    async move_session(body, user) {
      if (!user) return unauthorized;
      const rows = tables.update('sessions', user.id, { client_id: body.target_client_id, updated_at: nowIso() }, q({ id: `eq.${body.session_id}` }));
      return rows.length ? [200, { ok: true }] : [404, { error: 'session_not_found', message: 'No such session.' }];
    },
    async client_test_link(body, user) {
      if (!user) return unauthorized;
      const token = `t${Math.random().toString(36).slice(2, 12)}`;
      const expiresAt = new Date(now() + 14 * DAY).toISOString();
      const [row] = tables.insert('client_test_links', user.id, {
        client_id: body.client_id, token, test_id: body.test_id, locale: body.locale, expires_at: expiresAt, sent_at: null, revoked_at: null,
        completed_at: null, score: null, band: null, flagged: null, content: null, telemetry_link_id: `tl-${token}`,
      }, q({}));
      return [200, { id: row.id, url: `https://vantor.app/q/${token}`, expiresAt, telemetryLinkId: row.telemetry_link_id }];
    },
    async generate_overview_summary(body, user) {
      if (!user) return unauthorized;
      const summary = tables.visible('client_summaries', user.id).find((r) => r.client_id === body.client_id) ?? null;
      const hasSources = tables.visible('sessions', user.id).some((s) => s.client_id === body.client_id);
      if (!hasSources) return [200, { status: 'no_sources' }];
      return [200, { status: 'up_to_date', summary }];
    },
    async update_overview_summary(body, user) {
      if (!user) return unauthorized;
      const [row] = tables.insert('client_summaries', user.id, { client_id: body.client_id, therapist_id: user.id, structure: body.structure, summary_source: 'manual', updated_at: nowIso() }, q({ on_conflict: 'client_id' }), true);
      return [200, { summary: row }];
    },
    async reground_overview_block(_body, user) {
      if (!user) return unauthorized;
      return [200, { segment_ids: [], segments: {} }];
    },
    async save_overview_preferences(body, user) {
      if (!user) return unauthorized;
      const rows = Array.isArray(body.preferences) ? body.preferences : [];
      const scopes = new Set(rows.map((r) => r.methodology_id ?? null));
      const kept = tables.table('user_overview_preferences').filter((r) => r.__owner !== user.id || !scopes.has(r.methodology_id ?? null));
      tables.rows.set('user_overview_preferences', kept);
      tables.insert('user_overview_preferences', user.id, rows.map((r) => ({ ...r, user_id: user.id })), q({}));
      return [200, { preferences: tables.select('user_overview_preferences', user.id, q({ select: 'block_key,methodology_id,enabled,sort_order,width,added' })) }];
    },
  };
}
