// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { checkUsernameAvailable, isUsernameTaken } from '@/features/profile/api/usernames';
import { LANGUAGES, sessionLanguageOptions } from '@/features/profile/lib/languages';
import { groupMethods, removeMethod, visibleChips, type Method } from '@/features/profile/lib/methods';
import { isReserved, randomUsername, slugify, suggestUsername, validateUsername } from '@/features/profile/lib/username';
import { signedInClient } from '../helpers';

describe('slugify', () => {
  it.each([
    ['Ёлка Щукина', 'elka_schukina'],
    ['  Jürgen Groß ', 'jurgen_gross'],
    ['Хачатурян Юлия', 'khachaturyan_yuliya'],
    ['Объём-Ширь', 'obem_shir'],
    ['Zoë  O’Neil!!', 'zoe_o_neil'],
    ['__a__b__', 'a_b'],
    ['日本', ''],
    // 31 characters whose cut lands on a "_": trimmed again.
    ['abcdefghijklmnopqrstuvwxyz abc d', 'abcdefghijklmnopqrstuvwxyz_abc'],
    ['abcdefghijklmnopqrstuvwxyz_abc_d', 'abcdefghijklmnopqrstuvwxyz_abc'],
    ['abcdefghijklmnopqrstuvwxyzabc de', 'abcdefghijklmnopqrstuvwxyzabc'],
  ])('%j → %j', (text, slug) => {
    const s = slugify(text);
    expect(s).toBe(slug);
    if (s.length >= 3) expect(validateUsername(s) === null || validateUsername(s) === 'reserved').toBe(true);
  });
});

describe('validation', () => {
  it.each([
    ['', 'empty'],
    ['  ', 'empty'],
    ['ab', 'tooShort'],
    ['a'.repeat(31), 'tooLong'],
    ['a'.repeat(30), null],
    ['_anna', 'invalid'],
    ['anna_', 'invalid'],
    ['an-na', 'invalid'],
    ['анна', 'invalid'],
    ['admin', 'reserved'],
    ['Vantor', 'reserved'],
    ['_next', 'invalid'],
    ['404', 'reserved'],
    ['my_shit_site', 'reserved'],
    ['anna_k', null],
    ['Anna_K', null],
  ])('%j: %s', (text, state) => expect(validateUsername(text)).toBe(state));

  it('reserved words only as whole names, offensive ones anywhere', () => {
    expect(isReserved('admin')).toBe(true);
    expect(isReserved('administrator')).toBe(false);
    expect(isReserved('xsukax')).toBe(true);
  });

  it('a random name is therapist_ and six digits', () => {
    expect(randomUsername()).toMatch(/^therapist_\d{6}$/);
    expect(randomUsername(() => 0.999999)).toBe('therapist_999999');
  });
});

describe('suggestion', () => {
  const taken = (names: string[], failing: string[] = []) => {
    const asked: string[] = [];
    const check = async (n: string) => {
      asked.push(n);
      if (failing.includes(n)) return 'unknown' as const;
      return names.includes(n) ? ('taken' as const) : ('available' as const);
    };
    return { check, asked };
  };

  it.each([
    [{ displayName: 'Anna Kovač', email: 'x@y.z' }, [], 'anna_kovac'],
    [{ displayName: 'Anna Kovač' }, ['anna_kovac', 'anna_kovac1'], 'anna_kovac2'],
    [{ displayName: 'Я', email: 'ab@mail.test' }, [], ''],
    [{ displayName: 'Я', email: 'olga.p@mail.test' }, [], 'olga_p'],
    [{ displayName: 'Admin' }, [], ''],
    [{ displayName: 'Bo', email: 'admin@x.test' }, [], ''],
  ])('%j with %j taken → %j', async (input, names, expected) => {
    expect(await suggestUsername(input, taken(names).check)).toBe(expected);
  });

  it('numbers fit in 30 characters with no "_" before them', async () => {
    const name = 'abcdefghijklmnopqrstuvwxyzabc def';
    const base = slugify(name);
    const { check, asked } = taken([base, ...Array.from({ length: 9 }, (_, i) => `${'abcdefghijklmnopqrstuvwxyzabc'.slice(0, 29)}${i + 1}`)]);
    expect(await suggestUsername({ displayName: name }, check)).toBe('');
    expect(asked).toHaveLength(10);
    for (const a of asked) expect(validateUsername(a)).toBeNull();
    const cut = await suggestUsername({ displayName: 'abcdefghijklmnopqrstuvwxyzab_cd' }, taken(['abcdefghijklmnopqrstuvwxyzab_c']).check);
    expect(cut).toBe('abcdefghijklmnopqrstuvwxyzab1');
  });

  it('a failed check counts as free', async () => {
    expect(await suggestUsername({ displayName: 'Anna' }, taken(['anna'], ['anna1']).check)).toBe('anna1');
  });
});

describe('availability on the service', () => {
  let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
  beforeAll(async () => {
    cloud = await startFakeCloud();
  });
  afterAll(async () => cloud.close());

  it('asks with the lower-cased name; taken, free and failed answers', async () => {
    const { client: c, userId } = await signedInClient(cloud);
    expect((await c.from('therapist_usernames').insert({ username: 'anna_k', user_id: userId })).error).toBeNull();
    expect(await checkUsernameAvailable(c, 'Anna_K')).toBe('taken');
    expect(await checkUsernameAvailable(c, 'anna_m')).toBe('available');
    expect(cloud.calls.filter((x) => x.kind === 'rpc').map((x) => x.args.p_username)).toEqual(['anna_k', 'anna_m']);
    const dead = createClient('http://127.0.0.1:9', 'k', { auth: { persistSession: false } });
    expect(await checkUsernameAvailable(dead, 'anna')).toBe('unknown');
    const dup = await c.from('therapist_usernames').insert({ username: 'anna_k', user_id: 'other' });
    expect(isUsernameTaken(dup.error)).toBe(true);
    expect(isUsernameTaken({ code: '23505', message: 'duplicate key', details: 'Key (username)=(anna_k) already exists.' })).toBe(true);
    expect(isUsernameTaken({ code: '23505', message: 'duplicate key on email' })).toBe(false);
  });
});

describe('languages and methods', () => {
  it('45 languages, choices headed by multi and auto', () => {
    expect(LANGUAGES).toHaveLength(45);
    expect(new Set(LANGUAGES.map((l) => l.code)).size).toBe(45);
    expect(LANGUAGES.at(-1)).toEqual({ code: 'mr', name: 'मराठी' });
    expect(sessionLanguageOptions({ multi: 'Several', auto: 'Detect' }).slice(0, 3).map((o) => o.value)).toEqual(['multi', 'auto', 'en']);
  });

  it('groups in category order without "other" and group-only methods unless asked', () => {
    const m = (id: string, category: string, extra: Partial<Method> = {}): Method => ({
      id, slug: id, category, badge_color: null, is_popular: false, sort_order: 0, names: {}, ...extra,
    });
    const list = [m('gestalt', 'humanistic'), m('cbt', 'cbt_behavioral', { sort_order: 2 }), m('dbt', 'cbt_behavioral', { sort_order: 1 }), m('other', 'integrative'), m('group', 'systemic', { group_only: true })];
    expect(groupMethods(list, false).map((g) => [g.category, g.methods.map((x) => x.id)])).toEqual([
      ['cbt_behavioral', ['dbt', 'cbt']],
      ['humanistic', ['gestalt']],
    ]);
    expect(groupMethods(list, true).map((g) => g.category)).toContain('systemic');
    expect(visibleChips(['a', 'b', 'c', 'd', 'e', 'f', 'g'])).toEqual({ shown: ['a', 'b', 'c', 'd', 'e'], more: 2 });
    expect(removeMethod(['a', 'b'], 'a', 2)).toEqual(['a', 'b']);
    expect(removeMethod(['a', 'b'], 'a', 1)).toEqual(['b']);
  });
});
