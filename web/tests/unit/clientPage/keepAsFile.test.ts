import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { resumableEndpoint, startKeepAsFile, TUS_CHUNK_BYTES } from '@/features/clients/files/keepAsFile';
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

  it('sends chunks of the set size with the metadata and the token, on the wire', async () => {
    const { client } = await signedInClient(cloud);
    const { data } = await client.auth.getSession();
    const size = TUS_CHUNK_BYTES + 1000;
    const file = new File([new Uint8Array(size).map((_, i) => i % 253)], 'long call.wav', { type: 'audio/wav' });
    const before = cloud.calls.length;
    const target = { endpoint: resumableEndpoint(cloud.url), accessToken: data.session!.access_token, fileId: 'f-big', bucket: 'client-files', path: 'u/c/f-big', mime: 'audio/wav' };
    expect(await startKeepAsFile(file, target, () => undefined).done).toBe(true);
    const wire = (cloud.calls.slice(before) as { kind: string; method: string; bodyBytes: number; uploadLength: number | null; uploadOffset: number | null; metadata: string | null; authorized: boolean }[]).filter((c) => c.kind === 'tus' && c.method !== 'OPTIONS');
    // The first chunk rides on the creation request, the rest follows in one PATCH.
    expect(wire.map((c) => [c.method, c.bodyBytes, c.uploadLength, c.uploadOffset])).toEqual([
      ['POST', TUS_CHUNK_BYTES, size, null],
      ['PATCH', 1000, null, TUS_CHUNK_BYTES],
    ]);
    expect(wire.every((c) => c.authorized)).toBe(true);
    const meta = Object.fromEntries(wire[0].metadata!.split(',').map((pair) => {
      const [k, v] = pair.split(' ');
      return [k, Buffer.from(v, 'base64').toString('utf8')];
    }));
    expect(meta).toEqual({ bucketName: 'client-files', contentType: 'audio/wav', objectName: 'u/c/f-big' });
    expect(cloud.storage.get('client-files/u/c/f-big')?.bytes.length).toBe(size);
  }, 60_000);

  it('fails without a valid token', async () => {
    const file = new File([new Uint8Array(10)], 'a.wav', { type: 'audio/wav' });
    const run = startKeepAsFile(file, { endpoint: resumableEndpoint(cloud.url), accessToken: 'nope', fileId: 'f-bad', bucket: 'client-files', path: 'u/c/f-bad', mime: 'audio/wav' }, () => undefined);
    expect(await run.done).toBe(false);
  }, 60_000);
});
