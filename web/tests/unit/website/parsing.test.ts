// Site drafts from public profiles: link classes, entries, the letter, typography and the build queue.
import { describe, expect, it } from 'vitest';
import {
  DEFAULT_LETTER,
  classifyLink,
  joinLetters,
  needsBuild,
  parseEntries,
  readBuildReply,
  renderLetter,
  runLimited,
  sourceKinds,
  therapistsWord,
  typograph,
} from '@/features/website/lib/parsing';

const NB = '\u00A0';

describe('link classes', () => {
  it.each([
    ['b17.ru/anna_smirnova', 'b17', 'anna_smirnova', true, 'B17'],
    ['https://www.b17.ru/anna', 'b17', 'anna', true, 'B17'],
    ['b17.ru/article/123', 'b17', '', false, 'B17, не профиль'],
    ['b17.ru/psiholog', 'b17', '', false, 'B17, не профиль'],
    ['b17.ru/anna/photos', 'b17', '', false, 'B17, не профиль'],
    ['t.me/anna_psy', 'telegram', 'anna_psy', true, 'Telegram'],
    ['https://t.me/s/anna_channel', 'telegram', 'anna_channel', true, 'Telegram'],
    ['t.me', 'telegram', '', false, 'Telegram?'],
    ['instagram.com/anna.psy/', 'instagram', 'anna.psy', true, 'Instagram'],
    ['https://www.linkedin.com/in/anna-s', 'linkedin', 'anna-s', true, 'LinkedIn'],
    ['taplink.cc/anna', 'taplink', 'anna', true, 'Taplink'],
    ['www.anna-psy.ru/about', 'site', 'anna-psy.ru', true, 'Сайт'],
    ['анна', null, '', false, 'Не ссылка'],
    ['localhost', null, '', false, 'Не ссылка'],
    ['mailto:anna@example.com', null, '', false, 'Не ссылка'],
  ])('%s → %s %s', (raw, kind, key, usable, label) => {
    const c = classifyLink(raw);
    expect({ kind: c.kind, key: c.key, usable: c.usable, label: c.label }).toEqual({ kind, key, usable, label });
  });

  it('adds https:// only when the link has no scheme', () => {
    expect(classifyLink('t.me/anna').url).toBe('https://t.me/anna');
    expect(classifyLink('http://anna.ru').url).toBe('http://anna.ru');
  });
});

describe('therapist entries', () => {
  it('splits links at spaces and commas, merges repeated lines and names an entry after its first usable link', () => {
    const entries = parseEntries('b17.ru/article/1, t.me/anna  anna.ru\n\nt.me/anna, anna.ru\nb17.ru/article/1 hello\nb17.ru/article/1,t.me/anna anna.ru');
    expect(entries.map((e) => [e.name, e.usable, e.links.length])).toEqual([
      ['anna', true, 3],
      ['anna', true, 2],
      ['Без имени', false, 2],
    ]);
    expect(sourceKinds(entries[0])).toEqual(['telegram', 'site']);
  });

  it.each([
    [1, 'терапевт'],
    [2, 'терапевта'],
    [4, 'терапевта'],
    [5, 'терапевтов'],
    [11, 'терапевтов'],
    [14, 'терапевтов'],
    [21, 'терапевт'],
    [22, 'терапевта'],
    [112, 'терапевтов'],
  ])('%i %s', (n, word) => expect(therapistsWord(n)).toBe(word));
});

describe('typography', () => {
  it.each([
    ['в доме', `в${NB}доме`],
    ['В доме и в саду', `В${NB}доме и${NB}в${NB}саду`],
    ['Это для вас', `Это${NB}для${NB}вас`],
    ['(на связи)', `(на${NB}связи)`],
    ['«не сейчас»', `«не${NB}сейчас»`],
    ['"по делу"', `"по${NB}делу"`],
    ['дом в саду', `дом в${NB}саду`],
    // Inside a longer word nothing changes.
    ['слово ветер', 'слово ветер'],
    ['снова приду', 'снова приду'],
    ['5000 ₽ за 50 минут', `5000${NB}₽ за${NB}50${NB}минут`],
    ['скидка 10 %', `скидка 10${NB}%`],
    ['10 10', '10 10'],
  ])('%s', (input, output) => expect(typograph(input)).toBe(output));
});

describe('letter', () => {
  const values = { name: 'Анна Смирнова', link: 'https://vantor.app/i/tok', city: 'Москва', approach: 'КПТ', kinds: ['b17', 'site'] as const };

  it('fills each placeholder, every time it occurs, and sets the typography', () => {
    const out = renderLetter('{имя}, {имя}! {город} / {подход} / {источники} / {ссылка} / {нет}', { ...values, kinds: [...values.kinds] });
    expect(out).toBe('Анна, Анна! Москва / КПТ / B17, Сайт / https://vantor.app/i/tok / {нет}');
  });

  it('the default letter greets by first name, lists the sources and gives the link', () => {
    const out = renderLetter(DEFAULT_LETTER, { ...values, kinds: [...values.kinds] });
    expect(out).toContain('Здравствуйте, Анна!');
    expect(out).toContain('B17, Сайт');
    expect(out).toContain('https://vantor.app/i/tok');
    expect(out).toMatch(/Забрать/);
    expect(out).toMatch(/Удалить/);
  });

  it('copying all joins messages with a blank line, "---" and a blank line', () => {
    expect(joinLetters(['a', 'b', 'c'])).toBe('a\n\n---\n\nb\n\n---\n\nc');
  });
});

describe('build replies', () => {
  const ok = { state: 'ok', token: 'A'.repeat(22), name: 'Анна', city: '', approach: '', sources: [{ kind: 'b17', url: 'u', ok: true }], missing: ['Цены'], reused: false };
  it.each([
    [{ ...ok, completeness: 74.6 }, 75],
    [{ ...ok, completeness: 140 }, 100],
    [{ ...ok, completeness: -3 }, 0],
    [{ ...ok, completeness: 'x' }, 0],
  ])('completeness is rounded and clamped (%#)', (reply, score) => {
    const r = readBuildReply(reply);
    expect(r.state === 'ok' && r.completeness).toBe(score);
  });

  it.each([
    [{ ...ok, token: 'A'.repeat(21) }, 'error'],
    [{ ...ok, token: 'a.b'.repeat(10) }, 'error'],
    [{ state: 'opted_out' }, 'opted_out'],
    [{ state: 'no_sources' }, 'no_sources'],
    [{ state: 'busy' }, 'error'],
    [null, 'error'],
  ])('reply %# → %s', (reply, state) => expect(readBuildReply(reply).state).toBe(state));

  it('a new build sends entries without a result, still working or failed', () => {
    expect([undefined, { state: 'working' }, { state: 'error' }, { state: 'opted_out' }, { state: 'no_sources' }, readBuildReply({ ...ok, completeness: 1 })].map((r) => needsBuild(r as never))).toEqual([
      true,
      true,
      true,
      false,
      false,
      false,
    ]);
  });
});

describe('bounded build queue', () => {
  function controllable() {
    const pending = new Map<number, () => void>();
    let inFlight = 0;
    let most = 0;
    const work = (n: number) =>
      new Promise<string>((resolve) => {
        inFlight += 1;
        most = Math.max(most, inFlight);
        pending.set(n, () => {
          inFlight -= 1;
          pending.delete(n);
          resolve(`r${n}`);
        });
      });
    return { pending, work, most: () => most };
  }
  const tick = () => new Promise((r) => setTimeout(r, 0));

  it('never has more than three calls in flight and starts the next as one finishes', async () => {
    const c = controllable();
    const seen: string[] = [];
    const run = runLimited([1, 2, 3, 4, 5, 6, 7], 3, c.work, (n, r) => seen.push(`${n}:${r}`));
    await tick();
    expect([...c.pending.keys()]).toEqual([1, 2, 3]);
    c.pending.get(2)!();
    await tick();
    expect([...c.pending.keys()].sort()).toEqual([1, 3, 4]);
    while (c.pending.size > 0) {
      [...c.pending.values()].at(-1)!();
      await tick();
      expect(c.pending.size).toBeLessThanOrEqual(3);
    }
    await run;
    expect(c.most()).toBe(3);
    expect(seen).toHaveLength(7);
    expect(seen[0]).toBe('2:r2');
  });

  it('with fewer items than the limit starts them all at once', async () => {
    const c = controllable();
    const run = runLimited([1, 2], 3, c.work, () => undefined);
    await tick();
    expect(c.pending.size).toBe(2);
    for (const f of [...c.pending.values()]) f();
    await run;
    expect(c.most()).toBe(2);
  });
});
