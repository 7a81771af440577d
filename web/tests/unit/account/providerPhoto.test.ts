// The sign-in provider's photo: the seen-hash, when a refresh is offered, and the download's forms and limits.
import { describe, expect, it } from 'vitest';
import {
  PHOTO_MAX_BYTES,
  acceptPhoto,
  downloadProviderPhoto,
  photoDownloadLinks,
  photoFileName,
  photoLinkHash,
  photoSeen,
  providerPhotoLink,
} from '@/features/account/lib/providerPhoto';

const G = 'https://lh3.googleusercontent.com/a/ACg8ocK';

describe('photo link hash', () => {
  it.each([
    ['', '45h'],
    ['a', '3t3a'],
    [G, 'ohm5yg'],
    // The query and a size suffix after the last "/" are not part of the photo.
    [`${G}=s96-c`, 'ohm5yg'],
    [`${G}?sz=50`, 'ohm5yg'],
    [`${G}=s96-c?x=1`, 'ohm5yg'],
  ])('%j hashes to %s', (link, hash) => {
    expect(photoLinkHash(link)).toBe(hash);
  });

  it('an "=" before the last "/" stays part of the link', () => {
    expect(photoLinkHash('https://h.example/p=1/x')).not.toBe(photoLinkHash('https://h.example/p/x'));
  });
});

describe('when a refresh is offered', () => {
  it.each<[string, string | null, string, { store: boolean; offer: boolean }]>([
    ['first link ever: stored, not offered', null, G, { store: true, offer: false }],
    ['same photo in another size: nothing', 'ohm5yg', `${G}=s400`, { store: false, offer: false }],
    ['a different photo: stored and offered', 'ohm5yg', 'https://lh3.googleusercontent.com/a/OTHER', { store: true, offer: true }],
  ])('%s', (_, stored, link, want) => {
    expect(photoSeen(stored, link)).toMatchObject(want);
  });

  it.each<[Record<string, unknown> | null, string | null]>([
    [{ picture: 'https://a.example/p.png', avatar_url: 'https://b.example/q.png' }, 'https://a.example/p.png'],
    [{ picture: 'http://a.example/p.png', avatar_url: 'https://b.example/q.png' }, 'https://b.example/q.png'],
    [{ picture: 'not a link' }, null],
    [null, null],
  ])('provider link of %j is %s', (meta, want) => {
    expect(providerPhotoLink(meta)).toBe(want);
  });
});

describe('download forms', () => {
  it.each([
    ['size suffix after the last "/"', `${G}=s96-c`, [`${G}=s0`, `${G}=s96-c`]],
    ['a size path segment', 'https://lh3.googleusercontent.com/-x/AAA/s96-c/photo.jpg', ['https://lh3.googleusercontent.com/-x/AAA/s0/photo.jpg', 'https://lh3.googleusercontent.com/-x/AAA/s96-c/photo.jpg']],
    ['no size at all', G, [`${G}=s0`, G]],
    ['another host is taken as it is', 'https://evilgoogleusercontent.com/a/b=s96', ['https://evilgoogleusercontent.com/a/b=s96']],
    ['already full size', `${G}=s0`, [`${G}=s0`]],
  ])('%s', (_, link, want) => {
    expect(photoDownloadLinks(link)).toEqual(want);
  });

  it.each([
    [{ declaredLength: null, type: 'image/png', size: 10 }, true],
    [{ declaredLength: PHOTO_MAX_BYTES, type: 'image/jpeg', size: PHOTO_MAX_BYTES }, true],
    [{ declaredLength: PHOTO_MAX_BYTES + 1, type: 'image/jpeg', size: 10 }, false],
    [{ declaredLength: null, type: 'image/jpeg', size: PHOTO_MAX_BYTES + 1 }, false],
    [{ declaredLength: null, type: 'text/html', size: 10 }, false],
    [{ declaredLength: null, type: 'image/png', size: 0 }, false],
  ])('%j accepted: %s', (a, want) => {
    expect(acceptPhoto(a)).toBe(want);
  });

  it.each([
    ['image/png', 'oauth-avatar.png'],
    ['image/webp', 'oauth-avatar.webp'],
    ['image/jpeg', 'oauth-avatar.jpg'],
    ['image/gif', 'oauth-avatar.jpg'],
  ])('%s is saved as %s', (type, name) => {
    expect(photoFileName(type)).toBe(name);
  });

  it('falls back to the link as given when the full size is refused, and refuses a non-image', async () => {
    const asked: string[] = [];
    const answers: Record<string, Response> = {
      [`${G}=s0`]: new Response('x'.repeat(20), { headers: { 'content-type': 'image/png', 'content-length': String(PHOTO_MAX_BYTES + 1) } }),
      [`${G}=s96-c`]: new Response('abc', { headers: { 'content-type': 'image/webp' } }),
    };
    const fetcher = (async (url: string) => {
      asked.push(url);
      return answers[url] ?? new Response('', { status: 404 });
    }) as unknown as typeof fetch;
    const file = await downloadProviderPhoto(`${G}=s96-c`, fetcher);
    expect(asked).toEqual([`${G}=s0`, `${G}=s96-c`]);
    expect(file?.name).toBe('oauth-avatar.webp');
    expect(file?.size).toBe(3);

    const html = (async () => new Response('<p>', { headers: { 'content-type': 'text/html' } })) as unknown as typeof fetch;
    expect(await downloadProviderPhoto(G, html)).toBeNull();
  });
});
