// Step 19: screens and settings sections in Russian, Ukrainian and English, and the client pages.
import { clientReference } from '../clientReference';
import type { ClientTab, Intent, SettingsSection } from '../intents';
import { AP, any, line, re, wordCount } from '../patterns';

const HOME = [
  line(`(?:${any('вернись', 'перейди', 'иди', 'go back', 'go', 'back', 'take me')}(?: ${any('на', 'to')})? )?${any('на главную', 'на головну', 'домой', 'додому', 'home')}`),
  line(any('главная', 'головна', 'home screen')),
];
const OPEN = re(
  `^(?:(?:${any('открой', 'покажи', 'посмотри', 'перейди', 'зайди', 'вернись')})(?: ${any('в', 'к', 'на', 'до')})?|${any('відкрий', 'open up', 'open', 'show me', 'show', 'see', 'view', 'pull up', 'bring up', 'go back to', 'go to', 'take me to', 'navigate to', 'switch to')}) (.+)$`,
);
const WHERE = line(`${any('где', 'де', 'where is', 'where are', "where's", 'where')} (?:${any('мои', 'мой', 'моя', 'мое', 'мої', 'мій', 'моє', 'my')} )?(.+?)`);

const SETTINGS_WORD = re(`(?<![\\p{L}])${any('настройк*', 'параметр*', 'налаштуван*', 'settings')}`);
const SETTINGS_WORDS = new RegExp(SETTINGS_WORD.source, 'giu');
const APP_ALONE = re(`^(?:${any('мои', 'мої', 'my')} )?${any('приложени*', 'застосунк*', 'app', 'vantor')}$`);
const SECTION_STEMS: Array<[SettingsSection, RegExp]> = [
  ['archivedClients', re(any('архив', 'архів', 'archive'))],
  ['schedule', re(`(?:${any('расписани', 'календар', 'розклад', 'schedule', 'calendar', 'booking')}|запис\\p{L}* клиент)`)],
  ['integrations', re(any('интеграц', 'інтеграц', 'integration', 'zoom', 'зум', 'google meet', 'гугл мит', 'meet'))],
  ['permissions', re(any('разрешени', 'доступ к микрофон', 'дозвол', 'permission'))],
  ['helpCenter', re(any('помощ', 'поддержк', 'справк', 'центр помощи', 'підтримк', 'довідк', 'допомог', 'help', 'support'))],
  ['dataPrivacy', re(`(?:${any('приватн', 'конфиденц', 'privacy')}|данн\\p{L}* и)`)],
  ['preferences', re(any('предпочтени', 'приложени', 'интерфейс', 'вподобан', 'застосунк', 'інтерфейс', 'preference', 'appearance'))],
  ['account', re(any('аккаунт', 'акаунт', 'профил', 'профіл', 'учетн', 'обліков', 'account', 'profile'))],
];

const SCHEDULE = re(`^(?:${any('мое', 'моє', 'мой', 'my', 'the')} )?${any('расписани*', 'календар*', 'розклад*', 'schedule', 'calendar')}(?: ${any('на сегодня', 'на завтра', 'на неделю', 'на эту неделю', 'на этой неделе', 'на сьогодні', 'на тиждень', 'на цей тиждень', 'for today', 'for tomorrow', 'for the week', 'for this week', 'this week')})?$`);
const INSIGHTS = re(`^${any('инсайт*', 'інсайт*', 'аналитик*', 'аналітик*', 'insight', 'insights', 'analytics')}$`);
const SESSIONS = [
  re(`^(?:${any('все', 'всі', 'усі', 'all', 'all my', 'мои', 'мої', 'my', 'все мои', 'усі мої')} )?${any('сесси*', 'сесі*', 'sessions')}$`),
  re(`^(?:главн\\p{L}* ${any('экран', 'страниц*')}|головн\\p{L}* ${any('екран', 'сторінк*')}|${any('home', 'home screen', 'main screen')})$`),
];
const STANDALONE_SECTIONS: Array<[SettingsSection, RegExp]> = [
  ['archivedClients', re(`^(?:${any('архив*', 'архів*', 'archive*')}(?: ${any('клиент*', 'клієнт*', 'clients', 'client')})?|${any('archived clients', 'архивные клиенты', 'архівні клієнти')})$`)],
  ['integrations', re(`^${any('интеграц*', 'інтеграц*', 'integration', 'integrations')}$`)],
  ['permissions', re(`^${any('разрешени*', 'дозвол*', 'permission', 'permissions')}$`)],
  ['preferences', re(`^${any('предпочтени*', 'вподобан*', 'preference', 'preferences')}$`)],
  ['account', re(`^(?:${any('мой', 'мій', 'my')} )?${any('аккаунт', 'акаунт', 'профиль', 'профіль', 'account', 'profile')}$`)],
];
const HELP = re(`^${any('помощь', 'поддержк*', 'справк*', 'центр помощи', 'допомог*', 'підтримк*', 'довідк*', 'help', 'help center', 'support')}$`);
const SESSION_WORD = any('сесси*', 'сесі*', 'session', 'встреч*', 'зустріч*');
const LAST_SESSION = re(`^${any('последн*', 'остан*', 'last', 'latest')} ${SESSION_WORD}(?: (?:${any('с', 'із', 'з', 'with', 'of')} )?(.+))?$`);
const OWNED_LAST = re(`^(.+?)${AP}s ${any('last', 'latest')} session$`);
const TAB_FIRST = re(`^(${any('обзор', 'портрет', 'огляд', 'overview', 'portrait', 'сесси*', 'сесі*', 'sessions', 'файл*', 'документ*', 'files', 'documents')})(?: (.+))?$`);
const OWNED_TAB = re(`^(.+?)${AP}s (overview|portrait|sessions|files|documents)$`);
const CLIENT_FIRST = re(`^${any('клиент*', 'клієнт*', 'client', 'карточк*', 'картк*', 'страниц*', 'сторінк*')} `);

function tabOf(word: string): ClientTab {
  const w = word.toLowerCase();
  if (/^(?:обзор|портрет|огляд|overview|portrait)$/u.test(w)) return 'overview';
  if (/^(?:сесси|сесі|sessions)/u.test(w)) return 'sessions';
  return 'files';
}

/** What a phrase after "open" (lenient) or a whole line (strict) names. */
export function readTarget(input: string, strict: boolean): Intent | null {
  const text = input.trim().replace(re(`^${any('мне', 'мені', 'me', 'the')} `), '').trim();
  if (SETTINGS_WORD.test(text)) {
    const left = text.replace(SETTINGS_WORDS, ' ').replace(/\s+/gu, ' ').trim();
    if (left === '' || re(`^${any('мои', 'мої', 'my')}$`).test(left)) return { kind: 'settings', section: 'account' };
    if (APP_ALONE.test(left)) return { kind: 'settings', section: 'preferences' };
    for (const [section, r] of SECTION_STEMS) if (r.test(left)) return { kind: 'settings', section };
    return strict ? null : { kind: 'settings', section: 'account' };
  }
  if (SCHEDULE.test(text)) return { kind: 'nav', target: 'schedule' };
  if (INSIGHTS.test(text)) return { kind: 'nav', target: 'insights' };
  if (SESSIONS.some((r) => r.test(text))) return { kind: 'nav', target: 'sessions' };
  for (const [section, r] of STANDALONE_SECTIONS) if (r.test(text)) return { kind: 'settings', section };
  if (HELP.test(text)) return strict ? null : { kind: 'settings', section: 'helpCenter' };
  const last = LAST_SESSION.exec(text);
  if (last) return { kind: 'lastSession', client: clientReference(last[1] ?? '') };
  const ownedLast = OWNED_LAST.exec(text);
  if (ownedLast) return { kind: 'lastSession', client: clientReference(ownedLast[1]) };
  const tab = TAB_FIRST.exec(text);
  if (tab) {
    if (tab[2]) return { kind: 'openClient', client: clientReference(tab[2]), tab: tabOf(tab[1]) };
    return strict ? null : { kind: 'openClient', client: { current: true }, tab: tabOf(tab[1]) };
  }
  const ownedTab = OWNED_TAB.exec(text);
  if (ownedTab) return { kind: 'openClient', client: clientReference(ownedTab[1]), tab: tabOf(ownedTab[2]) };
  if (strict) return null;
  if (CLIENT_FIRST.test(text) || wordCount(text) <= 3) return { kind: 'openClient', client: clientReference(text), tab: null };
  return null;
}

export function readNavigation(text: string): Intent | null {
  if (HOME.some((r) => r.test(text))) return { kind: 'nav', target: 'sessions' };
  const open = OPEN.exec(text.replace(/[\s.!?…]+$/u, ''));
  if (open) return readTarget(open[1], false);
  const where = WHERE.exec(text);
  if (where) {
    const hit = readTarget(where[1], true);
    return hit && (hit.kind === 'settings' || hit.kind === 'nav') ? hit : null;
  }
  return readTarget(text.replace(/[\s.!?…]+$/u, ''), true);
}
