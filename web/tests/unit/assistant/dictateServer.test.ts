// @vitest-environment node
// The browser's dictation recording as the server receives it: a form with the audio file named
// "dictation" and its length, answered with the text.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { transcribeOnServer } from '@/features/assistant/dictation/pageSpeech';
import { signedInClient } from '../helpers';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => {
  await cloud.close();
});

describe('the server transcription of a dictation', () => {
  it('posts the audio as "dictation" with its seconds and returns the reply’s text', async () => {
    const { client } = await signedInClient(cloud);
    const audio = new Blob([new Uint8Array([0x1a, 0x45, 0xdf, 0xa3]), new Uint8Array(636)], { type: 'audio/webm;codecs=opus' });
    expect(await transcribeOnServer(client, audio, 12.504)).toBe('[Local stand-in] 12.5 s of dictation received, not transcribed.');
    const call = cloud.calls.filter((c: { kind: string; name?: string }) => c.kind === 'function' && c.name === 'vaxo_dictate').at(-1) as { body: Record<string, unknown> };
    expect(call.body).toEqual({ audio: { name: 'dictation', type: 'audio/webm;codecs=opus', size: 640, head: '1a45dfa3' }, seconds: '12.5' });
  });

  it.each<[string, () => Promise<unknown>]>([
    ['signed out', () => transcribeOnServer(createClient(cloud.url, cloud.anonKey, { auth: { persistSession: false } }), new Blob([new Uint8Array(8)]), 1)],
    ['an empty recording', async () => transcribeOnServer((await signedInClient(cloud)).client, new Blob([]), 1)],
    ['no cloud client', () => transcribeOnServer(null, new Blob([new Uint8Array(8)]), 1)],
  ])('fails when %s', async (_n, run) => {
    await expect(run()).rejects.toBeTruthy();
  });
});
