// Step 6 (part): is my session ready yet — 24 question shapes in Russian, Ukrainian and English.
import type { Intent } from '../intents';
import { any, line } from '../patterns';

const POSS = `(?:${any('моя', 'мой', 'мою', 'моей', 'моего', 'мої', 'мій', 'my', 'the')} )?`;
const RECENT = `(?:${any('последн*', 'недавн*', 'остан*', 'нов*', 'last', 'latest', 'new', 'recent')} )?`;
const OBJECT = any(
  'расшифровк*', 'транскрипт*', 'разбор*', 'запись', 'записи', 'записью', 'сессия', 'сессии', 'сессией', 'сессию', 'аудио', 'обработк*',
  'розшифровк*', 'розбір', 'запис', 'сесія', 'сесії', 'обробк*',
  'transcript', 'transcription', 'summary', 'recording', 'session', 'audio', 'note',
);
const NP = `${POSS}${RECENT}${OBJECT}`;
const STOP_WORDS = any('еще', 'ще', 'все', 'до', 'досі', 'так', 'уже', 'вже', 'still', 'yet', 'not', 'не', 'so');
const CLIENT = `(?: (?:${any('с', 'со', 'із', 'з', 'у', 'в', 'of', 'with', 'for')} )?(?!${STOP_WORDS}(?![\\p{L}\\p{N}]))(.{1,41}?))?`;
const NOT_READY_RU = any('не готов*', 'не появил*', 'не пришл*', 'не загрузил*', 'не обработал*', 'не видно');
const NOT_READY_UK = any('не готов*', "не з'явил*", 'не прийшл*', 'не завантажил*', 'не оброби*', 'не видно');

const PATTERNS: RegExp[] = [
  // Russian
  line(`почему (?:еще )?${NP}${CLIENT} (?:${any('еще', 'до сих пор', 'так и', 'все еще')} )?${NOT_READY_RU}`),
  line(`почему так долго ${any('обрабатывается', 'готовится')} ${NP}${CLIENT}`),
  line(`где ${NP}${CLIENT}`),
  line(`что (?:там )?с ${NP}${CLIENT}`),
  line(`когда будет готов\\p{L}* ${NP}${CLIENT}`),
  line(`готов\\p{L}* ли ${NP}${CLIENT}`),
  line(`${NP}${CLIENT} (?:${any('еще', 'все еще', 'до сих пор')} )?${any('обрабатывается', 'в обработке', 'готовится', 'загружается', 'не готов*')}`),
  line(`статус ${any('сессии', 'записи', 'обработки', 'расшифровки', 'разбора')}${CLIENT}`),
  // Ukrainian
  line(`чому (?:ще )?${NP}${CLIENT} (?:${any('ще', 'досі', 'так і')} )?${NOT_READY_UK}`),
  line(`чому так довго ${any('обробляється', 'готується')} ${NP}${CLIENT}`),
  line(`де ${NP}${CLIENT}`),
  line(`що (?:там )?з ${NP}${CLIENT}`),
  line(`коли буде готов\\p{L}* ${NP}${CLIENT}`),
  line(`чи готов\\p{L}* ${NP}${CLIENT}`),
  line(`${NP}${CLIENT} (?:${any('ще', 'досі')} )?${any('обробляється', 'в обробці', 'готується', 'завантажується')}`),
  line(`статус ${any('сесії', 'запису', 'обробки', 'розшифровки', 'розбору')}${CLIENT}`),
  // English
  line(`why ${any("isn't", 'is not', "hasn't", 'has not', "aren't", 'are not')} ${NP}${CLIENT} (?:been )?${any('ready', 'done', 'processed', 'showing up', 'there', 'finished')}(?: yet)?`),
  line(`why is ${NP}${CLIENT} ${any('still processing', 'not ready', 'taking so long', 'pending')}`),
  line(`${any('where is', "where's", 'where are')} ${NP}${CLIENT}`),
  line(`${any("what's", 'what is')} ${any('up', 'going on', 'happening')} with ${NP}${CLIENT}`),
  line(`${any('is', 'has')} ${NP}${CLIENT} ${any('still processing', 'ready', 'done', 'processed', 'finished', 'been processed')}(?: yet)?`),
  line(`when will ${NP}${CLIENT} be ${any('ready', 'done')}`),
  line(`${NP}${CLIENT} ${any('still processing', 'not ready')}(?: yet)?`),
  line(`(?:the )?status of ${NP}${CLIENT}`),
];

export function readProcessing(text: string): Intent | null {
  for (const r of PATTERNS) {
    const m = r.exec(text);
    if (!m) continue;
    const client = (m[1] ?? '').trim();
    return { kind: 'app', intent: 'processing', client: client === '' ? null : client };
  }
  return null;
}
