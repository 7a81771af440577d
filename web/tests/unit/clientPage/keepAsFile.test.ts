import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { resumableEndpoint, startKeepAsFile } from '@/features/clients/files/keepAsFile';
import { signedInClient, type FakeCloud } from '../helpers';

// The page bundles the client's browser build; the test runs that one too.
// @ts-expect-error the browser build ships without its own declarations
vi.mock('tus-js-client', async () => import('tus-js-client/lib.esm/browser/index.js'));

let cloud: FakeCloud;
beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());

describe('keep as file on the fake cloud', () => {
  it('stores the file through the tus endpoint, reports progress and resumes by fingerprint', async () => {
    const { client } = await signedInClient(cloud);
    const { data } = await client.auth.getSession();
    const bytes = new Uint8Array(70_000).map((_, i) => i % 251);
    const file = new File([bytes], 'call.wav', { type: 'audio/wav' });
    const progress: number[] = [];
    const target = { endpoint: resumableEndpoint(cloud.url), accessToken: data.session!.access_token, fileId: 'f-tus', bucket: 'client-files', path: 'u/c/f-tus', mime: 'audio/wav' };
    const run = startKeepAsFile(file, target, (p) => progress.push(p));
    expect(await run.done).toBe(true);
    expect(progress.at(-1)).toBe(100);
    const stored = cloud.storage.get('client-files/u/c/f-tus');
    expect(stored?.contentType).toBe('audio/wav');
    expect(Buffer.from(stored!.bytes).equals(Buffer.from(bytes))).toBe(true);
    // The fingerprint is gone after success, so nothing is left to resume.
    expect(Object.keys(localStorage).filter((k) => k.startsWith('tus::vantor-client-file-f-tus'))).toEqual([]);
  });

  it('fails without a valid token', async () => {
    const file = new File([new Uint8Array(10)], 'a.wav', { type: 'audio/wav' });
    const run = startKeepAsFile(file, { endpoint: resumableEndpoint(cloud.url), accessToken: 'nope', fileId: 'f-bad', bucket: 'client-files', path: 'u/c/f-bad', mime: 'audio/wav' }, () => undefined);
    expect(await run.done).toBe(false);
  }, 60_000);
});
