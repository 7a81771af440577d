// Onboarding rules: older drafts' steps, the country list's order, outside country answers, the
// bounded profile write.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { initialStep, migrateStep, readDraft, writeDraft, EMPTY_DRAFT, draftKey } from '@/features/onboarding/lib/draft';
import { acceptCountry, countryOfZone, detectCountryByIp, rankCountries, type Country } from '@/features/onboarding/lib/countries';
import { CONSENT_KEY, MAX_UPSERTS, saveProfile } from '@/features/onboarding/api/saveProfile';

afterEach(() => localStorage.clear());

describe('draft steps', () => {
  it.each<[unknown, unknown, number | null]>([
    [5, 1, 3],
    [5, undefined, 3],
    [7, 1, 4],
    [3, 1, 2],
    [1, 2, 2],
    [3, 2, 4],
    [4, 3, 4],
    [5, 3, null],
    ['2', 3, null],
    [9, 1, null],
  ])('step %s of flow %s -> %s', (step, flow, want) => {
    expect(migrateStep(step, flow)).toBe(want);
  });

  it.each<[number | null, boolean, boolean, number]>([
    [3, true, true, 3],
    [3, false, true, 0],
    [null, true, true, 1],
    [null, false, true, 0],
    [4, true, false, 2],
  ])('stored %s, profile %s, desktop %s -> %s', (stored, profile, desktop, want) => {
    expect(initialStep(stored, profile, desktop)).toBe(want);
  });

  it('writes while anything is filled and removes an empty draft', () => {
    writeDraft('u', { ...EMPTY_DRAFT, countryCode: 'pt' }, 1);
    expect(readDraft('u')).toEqual({ values: { ...EMPTY_DRAFT, countryCode: 'PT' }, step: 1 });
    writeDraft('u', EMPTY_DRAFT, 1);
    expect(localStorage.getItem(draftKey('u'))).toBeNull();
  });
});

describe('countries', () => {
  const list: Country[] = [
    { code: 'AT', name_en: 'Austria' },
    { code: 'BR', name_en: 'Brazil' },
    { code: 'GB', name_en: 'United Kingdom' },
    { code: 'PT', name_en: 'Portugal', name_ru: 'Португалия' },
    { code: 'RU', name_en: 'Russia', name_ru: 'Россия', gated: true },
    { code: 'US', name_en: 'United States' },
    { code: 'UG', name_en: 'Uganda' },
  ];
  const codes = (q: string, locale = 'en') => rankCountries(list, q, locale).map((c) => c.code);
  it.each<[string, string, string[]]>([
    ['suggested first, then by name', '', ['US', 'GB', 'PT', 'BR', 'RU', 'AT', 'UG']],
    ['exact alias', 'uk', ['GB']],
    ['code and alias prefix before contained text', 'u', ['US', 'GB', 'UG', 'PT', 'RU', 'AT']],
    ['accents removed', 'Brasíl', ['BR']],
    ['Russian name', 'порт', ['PT']],
    ['name contains', 'ingdo', ['GB']],
  ])('%s', (_n, q, want) => {
    expect(codes(q)).toEqual(want);
  });

  it.each<[unknown, string | null]>([
    ['PT', 'PT'],
    ['PT\n', 'PT'],
    ['pt', null],
    ['PRT', null],
    ['ZZ', null],
    ['<b>PT</b>', null],
    [42, null],
  ])('outside answer %j -> %s', (answer, want) => {
    expect(acceptCountry(answer, list)).toBe(want);
  });

  it('asks the lookup with a time limit and ignores failures', async () => {
    const ok = vi.fn(async () => new Response('US'));
    expect(await detectCountryByIp('http://geo', list, 1500, ok as never)).toBe('US');
    const hang = vi.fn((_u: string, init: RequestInit) => new Promise<Response>((_, reject) => init.signal?.addEventListener('abort', () => reject(new Error('aborted')))));
    expect(await detectCountryByIp('http://geo', list, 20, hang as never)).toBeNull();
    expect(countryOfZone('Europe/Lisbon', list)).toBe('PT');
    expect(countryOfZone('Asia/Tokyo', list)).toBeNull();
  });
});

describe('profile write', () => {
  function fakeClient(conflicts: number) {
    const upserts: Array<Record<string, unknown>> = [];
    const client = {
      rpc: vi.fn(async () => ({ data: true, error: null })),
      from: () => ({
        upsert: (row: Record<string, unknown>) => ({
          select: () => ({
            maybeSingle: async () => {
              upserts.push(row);
              if (upserts.length <= conflicts) return { data: null, error: { code: '23505', message: 'duplicate key value violates unique constraint "therapist_profiles_username_key"' } };
              return { data: row, error: null };
            },
          }),
        }),
      }),
    };
    return { client: client as never, upserts };
  }
  const values = { ...EMPTY_DRAFT, displayName: 'Maria Silva', username: 'maria', countryCode: 'pt' };
  const user = { id: 'u1', email: 'maria@x.org' };

  it('retries a taken username with a new one and stops after four writes', async () => {
    localStorage.setItem(CONSENT_KEY, JSON.stringify({ acceptedAt: '2026-01-01T00:00:00Z' }));
    const one = fakeClient(1);
    const r = await saveProfile(one.client, user, values, { defaultMethod: 'cbt', timeZone: 'Europe/Lisbon', random: () => 0.5 });
    expect(r.ok).toBe(true);
    expect(one.upserts.map((u) => u.username)).toEqual(['maria', 'maria_silva']);
    expect(one.upserts[0]).toMatchObject({ country_code: 'PT', account_legal_consent_at: '2026-01-01T00:00:00Z', timezone: 'Europe/Lisbon' });

    const always = fakeClient(99);
    const r2 = await saveProfile(always.client, user, values, { defaultMethod: null, timeZone: 'UTC', random: () => 0.5 });
    expect(r2).toMatchObject({ ok: false, problem: 'failed' });
    expect(always.upserts).toHaveLength(MAX_UPSERTS);
    expect(new Set(always.upserts.map((u) => u.username)).size).toBeGreaterThan(1);
  });

  it.each<[string, Partial<typeof values>, string | null, string]>([
    ['no consent', {}, null, 'consent'],
    ['bad country', { countryCode: 'PRT' }, '{"acceptedAt":"2026-01-01T00:00:00Z"}', 'country'],
    ['clients per week', { clientsPerWeek: '201' }, '{"acceptedAt":"2026-01-01T00:00:00Z"}', 'clientsPerWeek'],
    ['years bucket', { yearsOfPracticeBucket: '5' }, '{"acceptedAt":"2026-01-01T00:00:00Z"}', 'years'],
  ])('refuses locally: %s', async (_n, over, consent, problem) => {
    if (consent) localStorage.setItem(CONSENT_KEY, consent);
    const f = fakeClient(0);
    expect(await saveProfile(f.client, user, { ...values, ...over }, { defaultMethod: null, timeZone: 'UTC' })).toMatchObject({ ok: false, problem });
    expect(f.upserts).toHaveLength(0);
  });
});
