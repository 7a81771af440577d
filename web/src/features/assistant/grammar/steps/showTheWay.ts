// Step 10: what the assistant never does itself, only shows where to do it.
import { clientReference } from '../clientReference';
import type { Intent } from '../intents';
import { any, line, re } from '../patterns';

const DELETE = line(`${any('удали', 'удалить', 'сотри', 'уничтожь', 'видали', 'видалити', 'зітри', 'delete', 'remove', 'erase')} (.+)`);
const ACCOUNT = re(`^(?:${any('мой', 'мій', 'my')} )?(?:${any('аккаунт', 'акаунт', 'account', 'профиль', 'profile')}|учетн\\p{L}* запис\\p{L}*)$`);
const SESSION_ONLY = re(`^(?:${any('эту', 'цю', 'this', 'the')} )?${any('сесси*', 'сесі*', 'session', 'запис*', 'recording')}$`);
const SESSION_START = re(`^(?:${any('эту', 'цю', 'this', 'the')} )?${any('сесси*', 'сесі*', 'session', 'sessions', 'запис*', 'recording')}(?![\\p{L}])`);
const APPOINTMENT = re(`^(?:${any('эту', 'цю', 'this', 'the', 'my', 'мою')} )?${any('встреч*', 'appointment*', 'зустріч*', 'сеанс*', 'прием*', 'прийом*', 'meeting*')}(?![\\p{L}])`);
const OTHER = re(`^(?:${any('эту', 'этот', 'цю', 'цей', 'this', 'the', 'a')} )?${any('заметк*', 'нотатк*', 'пункт*', 'note*', 'файл*', 'file*', 'документ*', 'document*')}(?![\\p{L}])`);

const SIGN_OUT = line(`${any('выйди', 'выйти', 'разлогин*', 'вийди', 'вийти', 'log out', 'logout', 'sign out', 'log me out', 'sign me out')}(?: ${any('меня', 'мене')})?(?: ${any('из аккаунта', 'з акаунта', 'from account', 'from my account')})?`);
const INTEGRATIONS = line(`${any('подключи', 'отключи', 'підключи', 'відключи', 'connect', 'disconnect', 'link', 'unlink')}(?: ${any('мой', 'мій', 'my')})? ${any('zoom', 'зум', 'google meet', 'google', 'гугл', 'meet', 'мит', 'календар*', 'calendar', 'интеграц*', 'інтеграц*', 'integration', 'integrations')}`);
const CHANGE = re(`^${any('поменяй', 'смени', 'измени', 'поставь', 'установи', 'сделай', 'зміни', 'постав', 'встанови', 'зроби', 'change', 'set', 'update', 'make')} (.+)$`);
const USERNAME = re(`^(?:${any('мой', 'мій', 'my', 'the')} )?(?:${any('username', 'юзернейм', 'никнейм', 'ник', 'логин', 'имя пользователя', "ім'я користувача", 'handle', 'booking link', 'link for booking')}|ссылк\\p{L}* ${any('на', 'для')} запис\\p{L}*)(?![\\p{L}])`);
const TIMEZONE = re(`(?<![\\p{L}])(?:часов\\p{L}* пояс|${any('часовий пояс', 'timezone', 'time zone')})`);
const SCHEDULE_RULES = re(`(?<![\\p{L}])${any('рабоч*', 'робоч*', 'working hours', 'длительность', 'тривалість', 'duration', 'буфер', 'buffer', 'перерыв*', 'перерв*', 'session length')}`);
const METHOD_WORD = re(`(?<![\\p{L}])${any('методолог*', 'подход*', 'підхід*')}`);
const PRACTICE_WORD = re(`(?<![\\p{L}])${any('практик*', 'по умолчанию', 'за замовчуванням', 'default', 'основн*')}`);
const NOTIFICATIONS = line(`${any('включи', 'выключи', 'отключи', 'увімкни', 'вимкни', 'turn on', 'turn off', 'enable', 'disable', 'mute')}(?: ${any('все', 'всі', 'all')})? ${any('уведомлени*', 'сповіщен*', 'notification', 'notifications')}`);

export function readShowTheWay(text: string): Intent | null {
  const d = DELETE.exec(text);
  if (d) {
    const x = d[1].trim();
    if (ACCOUNT.test(x)) return { kind: 'openOnly', reason: 'deleteAccount' };
    if (SESSION_ONLY.test(x)) return { kind: 'openOnly', reason: 'deleteSession' };
    // An appointment, or a session with more words ("удали сессию с Велной"), is the schedule's.
    if (APPOINTMENT.test(x) || SESSION_START.test(x)) return null;
    if (OTHER.test(x)) return { kind: 'openOnly', reason: 'deleteOther' };
    return { kind: 'openOnly', reason: 'deleteClient', client: clientReference(x) };
  }
  if (SIGN_OUT.test(text)) return { kind: 'openOnly', reason: 'signOut' };
  if (INTEGRATIONS.test(text)) return { kind: 'openOnly', reason: 'integrations' };
  const c = CHANGE.exec(text);
  if (c) {
    const rest = c[1];
    if (USERNAME.test(rest)) return { kind: 'openOnly', reason: 'username' };
    if (TIMEZONE.test(rest)) return { kind: 'openOnly', reason: 'timezone' };
    if (SCHEDULE_RULES.test(rest)) return { kind: 'openOnly', reason: 'scheduleRules' };
    if (METHOD_WORD.test(rest) && PRACTICE_WORD.test(rest)) return { kind: 'openOnly', reason: 'practiceMethodology' };
  }
  if (NOTIFICATIONS.test(text)) return { kind: 'openOnly', reason: 'notifications' };
  return null;
}
