import { describe, expect, it } from 'vitest';
import { normaliseSettings } from '@/features/website/lib/document';
import { isSitePhotoPath, newPhotoPath, referencedPhotos, sweepSelection } from '@/features/website/lib/photos';

const TID = 'aaaaaaaa-0000-4000-8000-000000000001';
const U = '0f0e0d0c-0b0a-4909-8807-060504030201';
const DAY = 86_400_000;

describe('site photo paths', () => {
  it.each([
    [`${TID}/${U}.jpg`, true],
    [`${TID}/r/${U}.png`, true],
    [`${TID}/c/${U}.webp`, true],
    [`${TID}/x/${U}.jpg`, false],
    [`${TID}/${U}.gif`, false],
    [`other/${U}.jpg`, false],
    [`https://cdn.example.org/${TID}/${U}.jpg`, false],
    [`${TID}/avatar`, false],
  ])('%s counts as a site photo: %s', (path, want) => {
    expect(isSitePhotoPath(path, TID)).toBe(want);
  });

  it.each([
    ['image/jpeg', '', `${TID}/${U}.jpg`],
    ['image/png', 'r', `${TID}/r/${U}.png`],
    ['image/webp', 'c', `${TID}/c/${U}.webp`],
    ['image/gif', '', null],
  ] as const)('names a new %s upload in folder "%s"', (type, folder, want) => {
    expect(newPhotoPath(TID, type, folder, U)).toBe(want);
  });
});

describe('photo sweep', () => {
  const p = (n: number, folder = '') => `${TID}/${folder}${U.slice(0, -1)}${n}.jpg`;
  const doc = normaliseSettings({
    v: {
      edu: [{ title: 'Diploma', scan: p(1) }],
      projects: [{ title: 'Book', image: p(2) }],
      personalPhotos: [p(3)],
      officePhotos: [p(4), 'https://elsewhere.org/office.jpg'],
      reviews: [{ kind: 'image', image: p(5, 'r/'), avatar: p(6, 'r/') }],
      colleagues: [{ name: 'Ann', photo: p(7, 'c/') }],
    },
  });

  it('collects every referenced site photo', () => {
    expect([...referencedPhotos(doc, TID)].sort()).toEqual([p(1), p(2), p(3), p(4), p(5, 'r/'), p(6, 'r/'), p(7, 'c/')].sort());
  });

  it('selects only unreferenced valid paths older than a day', () => {
    const now = 10 * DAY;
    const stored = [
      { path: p(1), createdAtMs: 0 },
      { path: p(8), createdAtMs: 0 },
      { path: p(9, 'r/'), createdAtMs: now - DAY - 1 },
      { path: p(0, 'c/'), createdAtMs: now - DAY },
      { path: `${TID}/avatar`, createdAtMs: 0 },
      { path: `${TID}/notes.txt`, createdAtMs: 0 },
      { path: p(5), createdAtMs: null },
    ];
    expect(sweepSelection(stored, referencedPhotos(doc, TID), TID, now)).toEqual([p(8), p(9, 'r/')]);
  });
});
