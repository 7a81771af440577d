// The note back-fill sweep: one note asked per candidate, in order, with the active template; failures only logged.
import { describe, expect, it } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import { BACKFILL_LIMIT, noteBackfillSweep } from '@/features/account/api/noteBackfill';

interface FakeOptions {
  templates?: { data: unknown; error: { message: string } | null };
  candidates?: { data: unknown; error: { message: string } | null };
  failFor?: string[];
}

function fakeClient(o: FakeOptions) {
  const calls: Array<{ kind: string; name: string; args: unknown }> = [];
  const query = {
    select: () => query,
    eq: () => query,
    order: () => query,
    limit: async () => o.templates ?? { data: [{ id: 'tpl-1' }], error: null },
  };
  const client = {
    from: (table: string) => {
      calls.push({ kind: 'from', name: table, args: null });
      return query;
    },
    rpc: async (name: string, args: unknown) => {
      calls.push({ kind: 'rpc', name, args });
      return o.candidates ?? { data: [], error: null };
    },
    functions: {
      invoke: async (name: string, opts: { body: { session_id: string } }) => {
        calls.push({ kind: 'fn', name, args: opts.body });
        return (o.failFor ?? []).includes(opts.body.session_id) ? { data: null, error: { message: 'boom' } } : { data: { status: 'queued' }, error: null };
      },
    },
  };
  return { client: client as unknown as SupabaseClient, calls };
}

const cand = (n: number) => ({ session_id: `s${n}`, transcript_id: `t${n}` });

describe('note back-fill sweep', () => {
  it('asks a note for every candidate, one after another, with the active template', async () => {
    const { client, calls } = fakeClient({ candidates: { data: [cand(1), cand(2), { session_id: 's3' }], error: null } });
    const log: string[] = [];
    expect(await noteBackfillSweep(client, (l) => log.push(l))).toBe(2);
    expect(calls.find((c) => c.kind === 'rpc')).toEqual({ kind: 'rpc', name: 'list_empty_note_candidates', args: { p_limit: BACKFILL_LIMIT } });
    expect(calls.filter((c) => c.kind === 'fn')).toEqual([
      { kind: 'fn', name: 'generate_note', args: { session_id: 's1', transcript_id: 't1', note_template_id: 'tpl-1', auto: true } },
      { kind: 'fn', name: 'generate_note', args: { session_id: 's2', transcript_id: 't2', note_template_id: 'tpl-1', auto: true } },
    ]);
    expect(log).toEqual([]);
  });

  it.each<[string, FakeOptions, number, string[], RegExp[]]>([
    ['no active template: nothing is asked', { templates: { data: [], error: null } }, 0, [], []],
    ['the template read fails', { templates: { data: null, error: { message: 'down' } } }, 0, [], [/^note_backfill_sweep_failed down/]],
    ['the candidate list fails', { candidates: { data: null, error: { message: 'nope' } } }, 0, [], [/^note_backfill_sweep_failed nope/]],
    ['one note fails, the next is still asked', { candidates: { data: [cand(1), cand(2)], error: null }, failFor: ['s1'] }, 1, ['s1', 's2'], [/^note_backfill_generate_failed session=s1/]],
  ])('%s', async (_, options, asked, sessions, logged) => {
    const { client, calls } = fakeClient(options);
    const log: string[] = [];
    expect(await noteBackfillSweep(client, (l) => log.push(l))).toBe(asked);
    expect(calls.filter((c) => c.kind === 'fn').map((c) => (c.args as { session_id: string }).session_id)).toEqual(sessions);
    expect(log).toHaveLength(logged.length);
    logged.forEach((re, i) => expect(log[i]).toMatch(re));
  });
});
