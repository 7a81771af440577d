// Server functions of the operators' pages: the prompt catalog and pipeline monitor of "/admin", and
// the site drafts built from public profiles. Administrators are the user ids in `admins`.

const DEFAULTS = [
  { key: 'note.system', label: 'Note system prompt', group: 'note', def: 'You write concise session notes.' },
  { key: 'note.block.cbt:thoughts', label: 'CBT thoughts lens', group: 'note', def: 'List the automatic thoughts.' },
  { key: 'note.block.act:values', label: 'ACT values lens', group: 'note', def: 'Name the values the client spoke of.' },
  { key: 'recap.intro', label: 'Client recap intro', group: 'recap', def: 'Thank the client warmly.' },
];
const BLOCKS = [
  { block_key: 'context', heading: 'Краткий контекст', instruction: 'Summarise the situation in two sentences.' },
  { block_key: 'themes', heading: 'Key themes', instruction: 'List the main themes.' },
];
const METHODOLOGIES = [
  { slug: 'cbt', blocks: [{ block_key: 'thoughts', heading: 'Thoughts', instruction: 'Automatic thoughts and their evidence.' }] },
  { slug: 'act', blocks: [{ block_key: 'values', heading: 'Values', instruction: 'Values named in the session.' }] },
];
const TASKS = ['note', 'recap', 'title'];

const forbidden = [403, { error: 'not_admin', message: 'Not an administrator.' }];
const unauthorized = [401, { error: 'unauthorized', message: 'Sign in first.' }];
const nullable = (x) => (typeof x === 'string' && x.trim() !== '' ? x : null);

export function adminFunctions({ admins, now }) {
  const overrides = new Map(); // prompt key -> {prompt_key, content, is_active, version}
  const history = []; // {id, prompt_key, changed_at, action, version, is_active, content}
  let blockSet = null;
  const settings = new Map();
  const routing = new Map();
  const packs = new Map();
  const stamp = () => new Date(now()).toISOString();

  const record = (key, action, row) =>
    history.push({ id: `h${history.length + 1}`, prompt_key: key, changed_at: stamp(), action, version: row?.version ?? null, is_active: row?.is_active ?? false, content: row?.content ?? null });

  const catalog = () => ({
    defaults: DEFAULTS,
    overrides: [...overrides.values()],
    note_methodologies: METHODOLOGIES,
    note_blocks_default: BLOCKS,
    ...(blockSet ? { note_block_set: blockSet } : {}),
    settings: [...settings.values()],
    tasks: TASKS,
    model_suggestions: ['claude-sonnet-4-6', 'claude-haiku-4-5'],
    routing: [...routing.values()],
  });

  const actions = {
    catalog: () => [200, catalog()],
    save_override(b) {
      const prior = overrides.get(b.prompt_key);
      const row = { prompt_key: b.prompt_key, content: String(b.content ?? ''), is_active: true, version: (prior?.version ?? 0) + 1 };
      overrides.set(b.prompt_key, row);
      record(b.prompt_key, 'save', row);
      return [200, { ok: true }];
    },
    revert_override(b) {
      const prior = overrides.get(b.prompt_key);
      if (prior) prior.is_active = false;
      record(b.prompt_key, 'revert', prior);
      return [200, { ok: true }];
    },
    history: (b) => [200, { history: history.filter((h) => h.prompt_key === b.prompt_key).reverse() }],
    rollback(b) {
      const h = history.find((x) => x.id === b.history_id);
      if (!h || h.content === null) return [404, { error: 'not_found', message: 'No such entry.' }];
      return actions.save_override({ prompt_key: h.prompt_key, content: h.content });
    },
    test_run: (b) => [200, { output: `[stand-in] ${String(b.user ?? '').slice(0, 200)}` }],
    save_note_blocks(b) {
      const blocks = Array.isArray(b.blocks) ? b.blocks : [];
      if (blocks.length < 1 || blocks.length > 24) return [400, { error: 'invalid_blocks', message: 'Need between 1 and 24 blocks' }];
      blockSet = { is_active: true, blocks };
      return [200, { ok: true }];
    },
    revert_note_blocks() {
      if (blockSet) blockSet = { ...blockSet, is_active: false };
      return [200, { ok: true }];
    },
    save_setting(b) {
      settings.set(b.task_key, { task_key: b.task_key, model: b.model ?? null, max_tokens: b.max_tokens ?? null, temperature: b.temperature ?? null, is_active: !!b.is_active });
      return [200, { ok: true }];
    },
    save_routing(b) {
      if (!nullable(b.provider)) return [400, { error: 'invalid_provider', message: 'Provider is required' }];
      routing.set(`${b.jurisdiction}/${b.capability}`, { jurisdiction: b.jurisdiction, capability: b.capability, provider: b.provider, is_active: !!b.is_active });
      return [200, { ok: true }];
    },
    knowledge_packs: () => [200, { packs: [...packs.values()] }],
    save_knowledge_pack(b) {
      const prior = packs.get(b.slug) ?? null;
      if ((prior?.version ?? null) !== (b.expected_version ?? null)) return [409, { error: 'version_conflict', message: 'The pack changed meanwhile.' }];
      // A changed text of a signed pack must be signed again.
      const resign = prior && prior.status === 'signed' && b.status === 'signed' && prior.pack !== b.pack;
      const row = { slug: b.slug, status: resign ? 'reviewed' : b.status, pack: b.pack ?? '', digest: b.digest ?? '', signed_by: b.signed_by ?? null, note: b.note ?? null, version: (prior?.version ?? 0) + 1 };
      packs.set(b.slug, row);
      return [200, { pack_status: row.status }];
    },
  };

  const monitor = {
    list: () => [
      200,
      {
        in_flight: [{ id: 'sess-flight-1', status: 'transcribing', age_seconds: 1020, stuck: true, transcription_retry_count: 2, monitoring_alerted_at: stamp() }],
        failed_at_risk: [],
        note_failed: [{ id: 'sess-note-1', status: 'ready', age_seconds: 18_180, stuck: false, note_attempts: 3, note_last_attempt_at: stamp() }],
      },
    ],
    latencies: () => [
      200,
      {
        windows: [
          { days: 7, stages: [{ stage: 'upload', p50_s: 4.24, p95_s: 9.96, n: 12 }, { stage: 'total', p50_s: 185, p95_s: 7500, n: 12 }] },
          { days: 30, stages: [{ stage: 'upload', p50_s: 5, p95_s: 59.6, n: 40 }, { stage: 'total', p50_s: 200, p95_s: 7200, n: 40 }] },
        ],
      },
    ],
  };

  const gate = (user) => (!user ? unauthorized : admins.has(user.id) ? null : forbidden);
  return {
    functions: {
      async admin_prompts(body, user) {
        const refused = gate(user);
        if (refused) return refused;
        const a = actions[body.action];
        return a ? a(body) : [400, { error: 'unknown_action', message: `No action ${body.action}.` }];
      },
      async monitor_sessions(body, user) {
        const refused = gate(user);
        if (refused) return refused;
        const a = monitor[body.action];
        return a ? a() : [400, { error: 'unknown_action', message: `No action ${body.action}.` }];
      },
      async site_drafts_admin(body, user) {
        const refused = gate(user);
        if (refused) return refused;
        const links = Array.isArray(body.links) ? body.links : [];
        if (links.length === 0) return [200, { state: 'no_sources' }];
        const first = String(links[0]);
        if (first.includes('optout')) return [200, { state: 'opted_out' }];
        const key = first.replace(/^https?:\/\//, '').replace(/[^A-Za-z0-9]/g, '').slice(0, 20);
        return [
          200,
          {
            state: 'ok',
            token: `draft_${key}`.padEnd(24, '0'),
            name: 'Анна Смирнова',
            city: 'Москва',
            approach: 'КПТ',
            sources: links.map((url) => ({ kind: 'site', url, ok: true })),
            completeness: 80,
            missing: ['Цены'],
            reused: false,
          },
        ];
      },
    },
  };
}
