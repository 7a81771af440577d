import { describe, expect, it, vi } from 'vitest';
import { replacePhoto } from '@/features/settings/lib/photoChange';
import { createPhotoLinks } from '@/features/settings/lib/photoLinks';

const file = new File(['x'], 'me.png', { type: 'image/png' });
const patch = { avatar_path: 'u1/avatar', avatar_updated_at: '2026-12-17T10:00:00.000Z' };

function deps(save: () => Promise<typeof patch | null>, signed: string | null = 'https://cdn/signed') {
  const shown: Array<string | null> = [];
  const revoked: string[] = [];
  return {
    shown,
    revoked,
    d: {
      show: (u: string | null) => shown.push(u),
      localLink: () => 'blob:local-1',
      revoke: (u: string) => revoked.push(u),
      save,
      signedLink: vi.fn(async () => signed),
    },
  };
}

describe('replacing the photo', () => {
  it.each([
    ['the upload or profile write answers null', () => Promise.resolve(null)],
    ['the upload throws', () => Promise.reject(new Error('offline'))],
  ])('keeps the old photo when %s', async (_, save) => {
    const { d, shown, revoked } = deps(save);
    expect(await replacePhoto(d, 'https://cdn/old', file)).toBeNull();
    expect(shown).toEqual(['blob:local-1', 'https://cdn/old']);
    expect(revoked).toEqual(['blob:local-1']);
    expect(d.signedLink).not.toHaveBeenCalled();
  });

  it('shows the local link at once, then the signed link of the stored path and time', async () => {
    const { d, shown, revoked } = deps(() => Promise.resolve(patch));
    expect(await replacePhoto(d, null, file)).toEqual(patch);
    expect(shown).toEqual(['blob:local-1', 'https://cdn/signed']);
    expect(d.signedLink).toHaveBeenCalledWith('u1/avatar', patch.avatar_updated_at);
    expect(revoked).toEqual(['blob:local-1']);
  });

  it('keeps the local link on screen when no signed link comes', async () => {
    const { d, shown, revoked } = deps(() => Promise.resolve(patch), null);
    expect(await replacePhoto(d, null, file)).toEqual(patch);
    expect(shown).toEqual(['blob:local-1']);
    expect(revoked).toEqual([]);
  });
});

describe('photo links', () => {
  it('reuses a link while more than 900 s of its hour remain, and signs again after', async () => {
    let now = 1_000_000;
    let n = 0;
    const sign = vi.fn(async (_p: string, seconds: number) => `https://cdn/${++n}?s=${seconds}`);
    const links = createPhotoLinks(sign, () => now);
    expect(await links.get('u1/avatar', 'a')).toBe('https://cdn/1?s=3600');
    now += (3600 - 901) * 1000;
    expect(await links.get('u1/avatar', 'a')).toBe('https://cdn/1?s=3600');
    now += 1000;
    expect(await links.get('u1/avatar', 'a')).toBe('https://cdn/2?s=3600');
  });

  it('signs again for a new update time of the same path, and never keeps a failure', async () => {
    const sign = vi.fn().mockResolvedValueOnce(null).mockResolvedValueOnce('https://cdn/a').mockResolvedValueOnce('https://cdn/b');
    const links = createPhotoLinks(sign, () => 0);
    expect(await links.get('p', 't1')).toBeNull();
    expect(await links.get('p', 't1')).toBe('https://cdn/a');
    expect(await links.get('p', 't2')).toBe('https://cdn/b');
    expect(await links.get('p', 't1')).toBe('https://cdn/a');
    expect(sign).toHaveBeenCalledTimes(3);
  });
});
