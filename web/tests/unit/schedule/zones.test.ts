import { describe, expect, it } from 'vitest';
import { ZONE_ALIASES, zoneTable } from '@/features/schedule/lib/zoneNames';
import { searchZones, zoneDisplayName, zoneEntries, zoneKeywords, zoneNames } from '@/features/schedule/lib/zones';

const runtimeZones = Intl.supportedValuesOf('timeZone').filter((z) => z.includes('/') && !z.startsWith('Etc/'));
const JAN = Date.UTC(2026, 0, 15);

describe('zone name table', () => {
  it('names every zone the runtime offers, with English and Russian filled', () => {
    expect(zoneTable().size).toBeGreaterThan(400);
    expect(runtimeZones.filter((z) => !zoneNames(z))).toEqual([]);
    for (const [id, row] of zoneTable()) {
      expect(row.en, id).not.toBe('');
      expect(row.ru, id).toMatch(/\p{Script=Cyrillic}/u);
      expect(row.countries.length, id).toBeGreaterThan(0);
    }
  });

  it('every alias leads to a row, and the runtime knows every row’s id or one of its aliases', () => {
    const table = zoneTable();
    expect(Object.entries(ZONE_ALIASES).filter(([, to]) => !table.has(to))).toEqual([]);
    const known = (id: string) => {
      try {
        new Intl.DateTimeFormat('en', { timeZone: id });
        return true;
      } catch {
        return false;
      }
    };
    expect([...table.keys()].filter((id) => !known(id) && !Object.entries(ZONE_ALIASES).some(([from, to]) => to === id && known(from)))).toEqual([]);
  });
});

describe('display names', () => {
  it.each([
    ['Europe/Moscow', 'en-US', 'Moscow'],
    ['Europe/Moscow', 'ru', 'Москва'],
    ['Europe/Moscow', 'es', 'Moscú'],
    ['Europe/Moscow', 'pt-BR', 'Moscou'],
    ['Europe/Moscow', 'de', 'Moscow'],
    ['Europe/Moscow', 'uk', 'Moscow'],
    // An empty cell reads as English.
    ['Africa/Bamako', 'es', 'Bamako'],
    ['Africa/Bamako', 'ru', 'Бамако'],
    // Old ids go through the id the table keeps them under.
    ['Asia/Calcutta', 'en', 'Kolkata'],
    ['Europe/Kiev', 'ru', 'Киев'],
    ['US/Eastern', 'es', 'Nueva York'],
    ['America/Buenos_Aires', 'pt', 'Buenos Aires'],
    // Unknown to the table: the last part of the id.
    ['Moon/Tranquility_Base', 'ru', 'Tranquility Base'],
  ])('%s in %s is %s', (zone, locale, name) => expect(zoneDisplayName(zone, locale)).toBe(name));

  it('picker labels are in the UI language, sorted by offset, then by label in that language', () => {
    const zones = ['Europe/Moscow', 'Europe/Istanbul', 'Asia/Riyadh', 'Europe/Minsk', 'Asia/Calcutta'];
    expect(zoneEntries('ru', JAN, zones, 'UTC').map((e) => e.label)).toEqual([
      '(GMT+03:00) Минск',
      '(GMT+03:00) Москва',
      '(GMT+03:00) Стамбул',
      '(GMT+03:00) Эр-Рияд',
      '(GMT+05:30) Калькутта',
    ]);
    expect(zoneEntries('es', JAN, zones, 'UTC').map((e) => e.label)[0]).toBe('(GMT+03:00) Estambul');
  });
});

describe('search', () => {
  const entries = zoneEntries('en', JAN, runtimeZones, 'UTC');
  const ids = (q: string) => searchZones(entries, q).map((e) => e.value);
  it.each([
    ['бали', 'Asia/Makassar'],
    ['Phuket', 'Asia/Bangkok'],
    ['svo', 'Europe/Moscow'],
    ['питер', 'Europe/Moscow'],
    ['sao paulo', 'America/Sao_Paulo'],
    ['São Paulo', 'America/Sao_Paulo'],
    ['сан паулу', 'America/Sao_Paulo'],
    ['kyiv', 'Europe/Kiev'],
    ['Київ', 'Europe/Kiev'],
    ['тенерифе', 'Atlantic/Canary'],
    ['Черногория', 'Europe/Podgorica'],
    ['ciudad de mexico', 'America/Mexico_City'],
    ['Ташкент', 'Asia/Tashkent'],
    ['кишинев', 'Europe/Chisinau'],
    ['america argentina salta', 'America/Argentina/Salta'],
    ['Asia/Tokyo', 'Asia/Tokyo'],
    ['GMT+05:45', 'Asia/Katmandu'],
  ])('%s finds %s', (q, zone) => expect(ids(q)).toContain(zone));

  it('all words must match; an empty query keeps everything; nonsense finds nothing', () => {
    expect(ids('new york')).toEqual(['America/New_York']);
    expect(ids('york moscow')).toEqual([]);
    expect(ids('   ')).toHaveLength(entries.length);
    expect(ids('zzqx')).toEqual([]);
  });

  it('keywords hold the names in four languages, places and countries, without diacritics too, and the id', () => {
    const k = zoneKeywords('America/Sao_Paulo');
    for (const w of ['São Paulo', 'Sao Paulo', 'Сан-Паулу', 'GRU', 'Brazil', 'Бразилия', 'Brasil', 'America/Sao_Paulo', 'America Sao Paulo']) expect(k).toContain(w);
    expect(zoneKeywords('Europe/Helsinki')).toContain('Хельсинки');
  });
});
