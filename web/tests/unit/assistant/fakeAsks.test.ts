// @vitest-environment node
// The fake cloud's product questions: a claimed question answered or muted settles its topic;
// one left unanswered does not, and an answer needs a claim of this user.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { SEED_EMAIL } from '../../../fakes/cloud/seed.mjs';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;

beforeAll(async () => {
  cloud = await startFakeCloud({ controls: false });
});
afterAll(async () => {
  await cloud.close();
});

async function signedIn() {
  const sb = createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
  const { error } = await sb.auth.signInWithPassword({ email: SEED_EMAIL, password: 'demo-password' });
  if (error) throw error;
  return sb;
}

describe('fake product questions', () => {
  it.each([
    ['opened', true],
    ['muted', true],
    ['dismissed', false],
    ['ignored', false],
  ])('closing as %s settles the topic: %s', async (outcome, settled) => {
    const sb = await signedIn();
    const topic = `feature:${outcome}`;
    const claim = await sb.rpc('claim_feedback_ask', { p_topic: topic, p_question_key: `feature_${outcome}_v1`, p_app_version: '1.0.0', p_locale: 'en' });
    expect(claim.error).toBeNull();
    expect(typeof claim.data).toBe('string');
    expect((await sb.rpc('close_feedback_ask', { p_id: claim.data, p_outcome: outcome, p_choice: null })).error).toBeNull();
    const topics = await sb.rpc('feedback_ask_topics', { p_topics: [topic] });
    expect(topics.data).toEqual([{ topic, allowed: !settled, settled }]);
  });

  it('takes an answer without text for a claimed question, and refuses one for an unknown id', async () => {
    const sb = await signedIn();
    const claim = await sb.rpc('claim_feedback_ask', { p_topic: 'pmf', p_question_key: 'pmf_v1', p_app_version: '1.0.0', p_locale: 'en' });
    const ok = await sb.functions.invoke('submit_feedback', { body: { kind: 'ask_answer', ask_id: claim.data, choice: 'very', message: '' } });
    expect(ok.error).toBeNull();
    const bad = await sb.functions.invoke('submit_feedback', { body: { kind: 'ask_answer', ask_id: 'nope', choice: 'very', message: '' } });
    expect((bad.error as { context?: Response }).context?.status).toBe(404);
  });

  it('refuses an unknown outcome', async () => {
    const sb = await signedIn();
    const claim = await sb.rpc('claim_feedback_ask', { p_topic: 'periodic', p_question_key: 'periodic_v1', p_app_version: '1.0.0', p_locale: 'en' });
    expect((await sb.rpc('close_feedback_ask', { p_id: claim.data, p_outcome: 'lost', p_choice: null })).error).not.toBeNull();
  });
});
