// Step 6 (part): questions about the app itself — version, updates, hints, the assistant's settings,
// deleting the account, exporting data, where data is kept.
import type { Intent } from '../intents';
import { AP, any, line } from '../patterns';

const APP_WORD = `(?:${any('приложени*', 'вантор*', 'vantor', 'застосунк*', 'додатк*', 'the app', 'app', 'of the app')})`;
const ASSISTANT = `(?:${any('ваксо', 'vaxo', 'помощниц*', 'помічниц*', 'the assistant', 'assistant')})`;
const HIDE = any('не показывай', 'не показывать', 'не показуй', 'не надо', 'хватит', 'перестань показывать', 'убери', 'выключи', 'отключи', 'скрой', 'спрячь', 'вимкни', 'відключи', 'прибери', 'сховай', 'turn off', 'disable', 'hide', 'stop showing', 'stop');
const SUGGESTIONS = any('подсказ*', 'підказ*', 'hint', 'hints', 'tip', 'tips', 'nudge', 'nudges', 'suggestions');
const SETTINGS = any('настройки', 'налаштування', 'settings');
const DATA = any('данн*', 'дані', 'даних', 'data', 'записи', 'сессии', 'сесії');

const VERSION = [
  line(`${any('какая', 'яка')}(?: ${any('у меня', 'в мене', 'у мене')})?(?: ${any('сейчас', 'зараз')})?(?: ${any('стоит', 'установлена', 'встановлена')})? ${any('версия', 'версія')}(?: ${APP_WORD})?`),
  line(`${any('какой номер версии', 'номер версии', 'номер версії')}`),
  line(`${any('покажи', 'скажи', 'подскажи', 'назови', 'підкажи', 'назви')} ${any('версию', 'версію')}(?: ${APP_WORD})?`),
  line(`${any('what', 'which')} version(?: of ${any('the app', 'vantor', 'the application')})?(?: ${any('am i on', 'am i using', 'do i have', 'is this', 'is installed', 'is it')})?`),
  line(`${any("what's", 'what is')} ${any('my', 'the')}(?: ${any('app', 'vantor')})? version`),
  line(`${any("what's my app version", 'app version')}`),
];

const UPDATES = [
  line(`${any('проверь', 'проверить', 'поищи', 'найди')}(?: есть ли)? ${any('обновлени*', 'новую версию', 'апдейт*')}`),
  line(`${any('обнови', 'обновить', 'обновись', 'апдейтни')}(?: ${APP_WORD})?(?: до последней версии)?`),
  line(`${any('установи', 'поставь', 'скачай')} ${any('обновлени*', 'новую версию', 'последнюю версию')}`),
  line(`${any('есть ли', 'вышла ли', 'появилась ли')} ${any('новая', 'свежая')} версия`),
  line('проверка обновлений'),
  line(`${any('перевір', 'перевірити', 'пошукай', 'знайди')}(?: чи є)? ${any('оновленн*', 'нову версію', 'апдейт*')}`),
  line(`${any('онови', 'оновити', 'оновися')}(?: ${APP_WORD})?(?: до останньої версії)?`),
  line(`${any('встанови', 'постав', 'завантаж')} ${any('оновленн*', 'нову версію', 'останню версію')}`),
  line(`чи є ${any('нова', 'свіжа')} версія`),
  line(`check for ${any('updates', 'an update', 'a new version', 'new versions')}`),
  line(`update ${any('the app', 'yourself', 'me', 'vantor')}(?: to the latest version)?`),
  line(`install ${any('the update', 'the latest version', 'the new version', 'updates', 'the updates')}`),
  line(`is there ${any('a new version', 'an update')}(?: available)?`),
  line(`${any('am i up to date', 'are there any updates', 'are there updates')}`),
];

const HINTS_OFF = [
  line(`${HIDE}(?: ${any('мне', 'me')})?(?: ${any('все', 'всі', 'all', 'the', 'your')})? ${SUGGESTIONS}(?: ${any('от', 'від', 'from')} ${ASSISTANT})?`),
  line(`${any('выключи', 'отключи', 'убери', 'вимкни', 'turn off', 'disable')} ${ASSISTANT} ${SUGGESTIONS}`),
  line(`${any('без', 'no')} ${SUGGESTIONS}`),
];
const HINTS_ON = [
  line(`${any('включи', 'верни', 'покажи снова', 'увімкни', 'поверни', 'turn on', 'enable', 'bring back')}(?: ${any('все', 'всі', 'all', 'the', 'your')})?(?: обратно)? ${SUGGESTIONS}(?: ${any('обратно', 'назад', 'back')})?`),
];

const ASSISTANT_SETTINGS = [
  line(`${HIDE} ${any('себя', 'себе')}(?: ${any('совсем', 'насовсем', 'назавжди', 'completely', 'for good')})?`),
  line(`${HIDE} ${ASSISTANT}(?: ${any('совсем', 'насовсем', 'назавжди', 'completely', 'for good')})?`),
  line(`${any('как', 'як')} ${any('тебя', 'тебе')} ${any('выключить', 'отключить', 'скрыть', 'убрать', 'вимкнути', 'приховати', 'прибрати')}`),
  line(`${any('как', 'як')} ${ASSISTANT} ${any('выключить', 'отключить', 'скрыть', 'убрать', 'вимкнути', 'приховати', 'прибрати')}`),
  line(`how ${any('do i', 'to', 'can i')} ${any('turn', 'switch')} you off`),
  line(`how ${any('do i', 'to', 'can i')} ${any('turn off', 'disable', 'hide')} (?:you|${ASSISTANT})`),
  line(`(?:${any('открой', 'покажи', 'відкрий', 'open')} )?${SETTINGS} ${ASSISTANT}`),
  line(`(?:${any('открой', 'покажи', 'відкрий', 'open')} )?${ASSISTANT}(?:${AP}s)? ${SETTINGS}`),
  line(`${any('где', 'де', 'where are')} ${any('твои', 'твої', 'your')} ${SETTINGS}`),
  line(`${any('твои', 'твої', 'your')} ${SETTINGS}`),
];

const DELETE_ACCOUNT = [
  line(`${any('как', 'як', 'где', 'де', 'можно ли', 'чи можна')}(?: ${any('мне', 'мені')})? ${any('удалить', 'видалити', 'стереть', 'закрыть', 'закрити')}(?: ${any('мой', 'свой', 'мій', 'свій')})? (?:${any('аккаунт', 'акаунт', 'профиль', 'профіль')}|учетн\\p{L}* запис\\p{L}*|обліков\\p{L}* запис\\p{L}*)`),
  line(`how ${any('do i', 'to', 'can i')} ${any('delete', 'remove', 'close')}(?: my)? ${any('account', 'profile')}`),
];

const DATA_EXPORT = [
  line(`${any('как', 'где', 'можно ли', 'як', 'де', 'чи можна')}(?: ${any('мне', 'мені')})? ${any('экспортировать', 'выгрузить', 'скачать', 'сохранить', 'забрать', 'получить', 'експортувати', 'вивантажити', 'завантажити', 'зберегти', 'отримати', 'забрати')}(?: ${any('мои', 'все', 'свои', 'мої', 'всі', 'свої')})? ${DATA}`),
  line(`${any('экспортируй', 'выгрузи', 'скачай', 'сохрани', 'експортуй', 'вивантаж', 'завантаж', 'export', 'download')}(?: ${any('my', 'all', 'мои', 'все', 'мої', 'всі')})? ${DATA}`),
  line(`${any('экспорт', 'выгрузка', 'скачать', 'скачивание', 'експорт')}(?: ${any('моих', 'всех', 'моїх', 'всіх')})? ${any('данных', 'записей', 'сессий', 'даних', 'записів', 'сесій')}`),
  line(`how ${any('do i', 'to', 'can i')} ${any('export', 'download', 'get', 'save')}(?: a copy of)? my ${any('data', 'sessions', 'recordings')}`),
  line(`${any('data export', 'export data', 'export my data', 'download my data')}`),
];

const DATA_WHERE = [
  line(`${any('где', 'де')} ${any('хранятся', 'лежат', 'находятся', 'зберігаються', 'знаходяться', 'лежать')}(?: ${any('мои', 'мої')})? ${any('данные', 'дані', 'записи', 'сессии', 'сесії', 'расшифровки', 'розшифровки')}`),
  line(`${any('где мои данные', 'де мої дані')}`),
  line(`${any('где вы храните', 'де ви зберігаєте')} ${any('мои', 'мої')} ${any('данные', 'записи', 'дані')}`),
  line(`where ${any('is', 'are')} my data(?: ${any('stored', 'kept')})?`),
  line(`where do you ${any('store', 'keep')} my ${any('data', 'recordings', 'sessions')}`),
];

const hit = (list: RegExp[], text: string) => list.some((r) => r.test(text));

/** The app questions before the processing and term questions, in their order. */
export function readAppQuestion(text: string): Intent | null {
  if (hit(VERSION, text)) return { kind: 'app', intent: 'appVersion' };
  if (hit(UPDATES, text)) return { kind: 'app', intent: 'checkUpdates' };
  if (hit(HINTS_OFF, text)) return { kind: 'app', intent: 'vaxoHints', on: false };
  if (hit(HINTS_ON, text)) return { kind: 'app', intent: 'vaxoHints', on: true };
  if (hit(ASSISTANT_SETTINGS, text)) return { kind: 'app', intent: 'vaxoSettings' };
  if (hit(DELETE_ACCOUNT, text)) return { kind: 'openOnly', reason: 'deleteAccount' };
  if (hit(DATA_EXPORT, text)) return { kind: 'app', intent: 'dataExport' };
  if (hit(DATA_WHERE, text)) return { kind: 'app', intent: 'dataWhere' };
  return null;
}
