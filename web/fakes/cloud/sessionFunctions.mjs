// Server functions of the session page: the summary's block catalog and layout, note generation,
// role swaps and the derived texts for the client and a supervisor.
import { SUMMARY_CATALOG } from './sessionSeed.mjs';

const NONE = new URLSearchParams();
const unauthorized = [401, { error: 'unauthorized', message: 'Sign in first.' }];

const RECAP = {
  intro: ['Thank you for today’s session. Here is a short recap of what we talked about.'],
  sections: [
    { title: 'What we talked about', body: ['How the new job affects your sleep and the worries that come at night.'], bullets: [], ordered: false },
    { title: 'Until next time', body: [], bullets: ['Keep the **morning runs**.', 'Try a worry window at 6 pm and write the thoughts down.'], ordered: false },
  ],
  quality: { judge_score: 0.9, nli_grounded_pct: 92, ungrounded: 1 },
};

const SUPERVISION = {
  intro: ['Client in their thirties, third session, presenting with work-related worry and insomnia.'],
  sections: [{ title: 'Questions for supervision', body: [], bullets: ['How to pace exposure to work worries?'], ordered: true }],
  quality: { judge_score: 0.85, nli_grounded_pct: 100, ungrounded: 0 },
};

export function sessionFunctions({ tables, now }) {
  const session = (user, id) => tables.visible('sessions', user.id).find((r) => r.id === id) ?? null;
  const edits = new Map(); // "<kind>:<session id>" -> the therapist's edited HTML
  return {
    async list_summary_blocks(_body, user) {
      if (!user) return unauthorized;
      return [200, { methodology_id: 'method-cbt', blocks: SUMMARY_CATALOG }];
    },
    async save_summary_preferences(body, user) {
      if (!user) return unauthorized;
      const rows = Array.isArray(body.preferences) ? body.preferences : [];
      const methods = new Set(rows.map((r) => r.methodology_id ?? null));
      const keep = tables.table('user_summary_preferences').filter((r) => r.__owner !== user.id || !methods.has(r.methodology_id ?? null));
      tables.rows.set('user_summary_preferences', keep);
      tables.seed('user_summary_preferences', user.id, rows.map((r) => ({ ...r, user_id: user.id })));
      return [200, { ok: true }];
    },
    async generate_note(body, user) {
      if (!user) return unauthorized;
      const row = session(user, body.session_id);
      if (!row) return [404, { error: 'session_not_found', message: 'No such session.' }];
      const keys = Array.isArray(body.block_keys) ? body.block_keys : [];
      const at = new Date(now()).toISOString();
      for (const key of keys) {
        tables.insert('note_points', user.id, {
          therapist_id: user.id, session_id: row.id, block_key: key, text: `[Local stand-in] A point for “${key}”.`, source: 'ai', status: 'accepted',
          level: 0, original_ai_text: null, transcript_segment_ids: [], done_at: null, deleted_at: null, nli_status: null, nli_min_score: null, created_at: at,
        }, NONE);
      }
      tables.edit('sessions', row, { note_status: 'ready', updated_at: at });
      return [200, { status: 'ok', inserted_point_count: keys.length }];
    },
    async swap_transcript_roles(body, user) {
      if (!user) return unauthorized;
      const row = session(user, body.session_id);
      if (!row) return [404, { error: 'session_not_found', message: 'No such session.' }];
      if (row.note_status === 'generating') return [409, { error: 'note_generating', message: 'The note is being generated.' }];
      const t = tables.visible('transcripts', user.id).filter((r) => r.session_id === row.id).at(-1);
      if (!t || !Array.isArray(t.segments)) return [404, { error: 'transcript_not_found', message: 'No transcript.' }];
      const flip = (s) => ({ ...s, speaker: s.speaker === 'therapist' ? 'client' : s.speaker === 'client' ? 'therapist' : s.speaker });
      t.segments = t.segments.map((s) => (!body.segment_id || s.id === body.segment_id ? flip(s) : s));
      return [200, { ok: true }];
    },
    async generate_client_recap(body, user) {
      if (!user) return unauthorized;
      if (!session(user, body.session_id)) return [404, { error: 'session_not_found', message: 'No such session.' }];
      return [200, { ...RECAP, edited_text: edits.get(`recap:${body.session_id}`) ?? null }];
    },
    async generate_supervision_prep(body, user) {
      if (!user) return unauthorized;
      if (!session(user, body.session_id)) return [404, { error: 'session_not_found', message: 'No such session.' }];
      return [200, { ...SUPERVISION, edited_text: edits.get(`supervision:${body.session_id}`) ?? null }];
    },
    async save_derived_note_edit(body, user) {
      if (!user) return unauthorized;
      const key = `${body.kind}:${body.session_id}`;
      if (typeof body.text === 'string') edits.set(key, body.text);
      else edits.delete(key);
      return [200, { ok: true }];
    },
  };
}
