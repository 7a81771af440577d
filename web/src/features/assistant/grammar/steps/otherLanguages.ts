// Step 18: Spanish, Portuguese, French and German, from the keyed `app_words` table.
import type { CompiledVocabulary } from '@/features/assistant/vocabulary/compile';
import { perGeneration, type Vocabulary } from '@/features/assistant/vocabulary/vocabulary';
import { alternation, WORD_END } from '@/features/assistant/vocabulary/phrase';
import { foreignClientReference } from '../clientReference';
import type { ClientRef, Intent, InterfaceLocale, NavTarget, SettingsSection } from '../intents';

const LANG_KEYS: Array<[string, InterfaceLocale]> = [
  ['lang_en', 'en'], ['lang_ru', 'ru'], ['lang_uk', 'uk'], ['lang_es', 'es'], ['lang_pt', 'pt'], ['lang_fr', 'fr'], ['lang_de', 'de'],
];
const SECTIONS: Array<[string, SettingsSection]> = [
  ['archivedclients', 'archivedClients'], ['schedule', 'schedule'], ['integrations', 'integrations'], ['permissions', 'permissions'],
  ['helpcenter', 'helpCenter'], ['dataprivacy', 'dataPrivacy'], ['preferences', 'preferences'], ['account', 'account'],
];
const STANDALONE = new Set<SettingsSection>(['archivedClients', 'integrations', 'permissions', 'helpCenter', 'preferences', 'account']);
const NAV: Array<[string, NavTarget]> = [['nav_schedule', 'schedule'], ['nav_insights', 'insights'], ['nav_sessions', 'sessions']];

interface Matchers {
  words: (key: string) => readonly string[];
  set: (key: string) => ReadonlySet<string>;
  /** A prefix of forms of the key, as whole words, with the rest of the text after it. */
  prefix: (key: string) => RegExp;
  suffix: (key: string) => RegExp;
  occurs: (key: string) => RegExp;
}

const build = (v: CompiledVocabulary): Matchers => {
  const table = v.keyed.app_words;
  const words = (key: string) => table.get(key) ?? [];
  const sets = new Map<string, Set<string>>();
  const prefixes = new Map<string, RegExp>();
  const suffixes = new Map<string, RegExp>();
  const occurrences = new Map<string, RegExp>();
  return {
    words,
    set: (key) => {
      let s = sets.get(key);
      if (!s) sets.set(key, (s = new Set(words(key))));
      return s;
    },
    prefix: (key) => {
      let r = prefixes.get(key);
      if (!r) prefixes.set(key, (r = new RegExp(`^${alternation(words(key))}(?:\\s+(.*))?$`, 'iu')));
      return r;
    },
    suffix: (key) => {
      let r = suffixes.get(key);
      if (!r) suffixes.set(key, (r = new RegExp(`^(?:(.*?)\\s+)?${alternation(words(key))}$`, 'iu')));
      return r;
    },
    occurs: (key) => {
      let r = occurrences.get(key);
      if (!r) occurrences.set(key, (r = new RegExp(`(?<![\\p{L}\\p{N}])${alternation(words(key))}${WORD_END}`, 'iu')));
      return r;
    },
  };
};

const matchersOf = perGeneration(build);

function clean(text: string): string {
  return text
    .toLowerCase()
    .replace(/ё/g, 'е')
    .replace(/[¿¡]/g, '')
    .replace(/[\s.!?…]+$/u, '')
    .replace(/\s+/gu, ' ')
    .trim();
}

const tokens = (text: string) => text.split(' ').filter((w) => w !== '');

function ref(m: Matchers, phrase: string): ClientRef {
  return foreignClientReference(phrase, { det: m.words('det'), currentClient: m.words('current_client'), clientNoun: m.words('client_noun') });
}

function stripDets(m: Matchers, text: string): string {
  let t = text;
  for (let i = 0; i < 3; i += 1) {
    const first = tokens(t)[0] ?? '';
    const det = m.words('det').find((d) => first === d || (d.endsWith("'") && first.startsWith(d) && first.length > d.length));
    if (!det) break;
    t = t.slice(det.length).trim();
  }
  return t;
}

function readTheme(m: Matchers, text: string): Intent | null {
  const verb = m.prefix('theme_verb').exec(text);
  const rest = verb ? (verb[1] ?? '') : text;
  const filler = m.set('filler');
  const list = tokens(rest).filter((w) => !filler.has(w));
  const modes: Array<['dark' | 'light' | 'system', string]> = [['dark', 'theme_dark'], ['light', 'theme_light'], ['system', 'theme_system']];
  let mode: 'dark' | 'light' | 'system' | null = null;
  let modeCount = 0;
  let nouns = 0;
  for (const w of list) {
    const hit = modes.find(([, key]) => m.set(key).has(w));
    if (hit) {
      mode = hit[0];
      modeCount += 1;
    } else if (m.set('theme_noun').has(w)) nouns += 1;
    else return null;
  }
  if (modeCount !== 1 || mode === null) return null;
  if (!verb && nouns === 0) return null;
  return { kind: 'theme', theme: mode };
}

function readLanguage(m: Matchers, text: string): Intent | null {
  const verb = m.prefix('lang_verb').exec(text);
  if (!verb) return null;
  const filler = m.set('filler');
  let locale: InterfaceLocale | null = null;
  let count = 0;
  let notes = false;
  for (const w of tokens(verb[1] ?? '')) {
    if (filler.has(w)) continue;
    const lang = LANG_KEYS.find(([key]) => m.set(key).has(w));
    if (lang) {
      if (locale !== lang[1]) count += 1;
      locale = lang[1];
    } else if (m.set('lang_notes').has(w)) notes = true;
    else if (!m.set('lang_noun').has(w)) return null;
  }
  if (count !== 1 || locale === null) return null;
  return notes ? { kind: 'openOnly', reason: 'noteLanguage' } : { kind: 'language', locale };
}

function readSound(m: Matchers, text: string): Intent | null {
  for (const [key, on] of [['sound_off', false], ['sound_on', true]] as const) {
    const hit = m.prefix(key).exec(text);
    if (!hit) continue;
    const filler = m.set('sound_filler');
    const rest = tokens(hit[1] ?? '').filter((w) => !filler.has(w));
    if (rest.length >= 1 && rest.length <= 2 && rest.some((w) => m.set('sound_noun').has(w))) return { kind: 'sound', on };
  }
  return null;
}

function readArchive(m: Matchers, text: string): Intent | null {
  for (const [key, kind] of [['unarchive_verb', 'unarchiveClient'], ['archive_verb', 'archiveClient']] as const) {
    const hit = m.prefix(key).exec(text);
    if (!hit) continue;
    let rest = (hit[1] ?? '').trim();
    const tail = m.suffix('archive_in').exec(rest);
    if (tail) rest = (tail[1] ?? '').trim();
    return { kind, client: ref(m, rest) };
  }
  return null;
}

function readAddClient(m: Matchers, text: string, original: string): Intent | null {
  const verb = m.prefix('add_verb').exec(text);
  if (!verb) return null;
  const rest = stripDets(m, verb[1] ?? '');
  const noun = m.prefix('add_noun').exec(rest);
  if (!noun) return null;
  const name = keepCase(original, noun[1] ?? '');
  return { kind: 'addClient', name: name.replace(/^[«"“]|[»"”]$/gu, '').trim() };
}

function readOpen(m: Matchers, text: string, original: string): Intent | null {
  const verb = m.prefix('open_verb').exec(text);
  if (!verb) return null;
  const rest = (verb[1] ?? '').trim();
  if (rest === '') return null;
  const bare = stripDets(m, rest);
  if (m.set('nav_home').has(bare)) return { kind: 'nav', target: 'sessions' };
  for (const [key, target] of NAV) if (m.set(key).has(bare)) return { kind: 'nav', target };
  if (m.occurs('settings_word').test(rest)) {
    const section = SECTIONS.find(([key]) => m.occurs(key).test(rest.replace(m.occurs('settings_word'), ' ')));
    return { kind: 'settings', section: section ? section[1] : 'account' };
  }
  for (const [key, section] of SECTIONS) if (STANDALONE.has(section) && m.set(key).has(bare)) return { kind: 'settings', section };
  const originalRest = original.slice(original.length - rest.length);
  const last = m.prefix('last_session').exec(bare);
  if (last) return { kind: 'lastSession', client: ref(m, afterClientOf(m, last[1] ?? '', originalRest)) };
  for (const [key, tab] of [['tab_overview', 'overview'], ['tab_sessions', 'sessions'], ['tab_files', 'files']] as const) {
    const t = m.prefix(key).exec(bare);
    if (t) return { kind: 'openClient', client: ref(m, afterClientOf(m, t[1] ?? '', originalRest)), tab };
  }
  const nounFirst = m.words('client_noun').some((n) => bare === n || bare.startsWith(`${n} `));
  if (nounFirst || tokens(bare).length <= 3) return { kind: 'openClient', client: ref(m, keepCase(originalRest, rest)), tab: null };
  return null;
}

/** The client part after "de", "von" and the like, in the case it was typed. */
function afterClientOf(m: Matchers, lowerTail: string, originalRest: string): string {
  const of = m.prefix('client_of').exec(lowerTail);
  const tail = of ? (of[1] ?? '') : lowerTail;
  return keepCase(originalRest, tail);
}

function keepCase(original: string, lowerPart: string): string {
  const at = original.toLowerCase().replace(/ё/g, 'е').lastIndexOf(lowerPart);
  return at < 0 ? lowerPart : original.slice(at, at + lowerPart.length);
}

export function readOtherLanguage(normalised: string, vocab?: Vocabulary): Intent | null {
  const m = matchersOf(vocab);
  const text = clean(normalised);
  const original = normalised.replace(/[¿¡]/g, '').replace(/[\s.!?…]+$/u, '').replace(/\s+/gu, ' ').trim();
  if (text === '') return null;
  if (m.set('help').has(text)) return { kind: 'help' };
  if (m.set('whats_new_bare').has(text)) return { kind: 'whatsNew', bare: true };
  if (m.set('whats_new').has(text)) return { kind: 'whatsNew', bare: false };
  return (
    readTheme(m, text) ??
    readLanguage(m, text) ??
    readSound(m, text) ??
    readArchive(m, text) ??
    readAddClient(m, text, original) ??
    readOpen(m, text, original) ??
    (m.set('nav_home').has(text) ? { kind: 'nav', target: 'sessions' } : null)
  );
}
