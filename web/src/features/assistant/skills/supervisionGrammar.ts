// "Подготовь материал к супервизии по Велне за последние 3 сессии": a supervision request.
import { any, re } from '../grammar/patterns';

export const MAX_SUPERVISION_LINE = 1_000;

const SUPERVISION = `(?:супервиз|супервіз|supervis|интервиз|інтервіз|intervis)\\p{L}*`;
const SUPERVISION_WORD = re(`(?<![\\p{L}])${SUPERVISION}`);
const ACTION = re(
  `(?<![\\p{L}])(?:(?:подготов|сдела)\\p{L}*(?<!ся|сь)(?![\\p{L}])|(?:собер|напиш|состав|опиш|оформ|сформулир|кейс|материал|текст|фрагмент|подготовк|конспект|описани|підготу|підготов|зроб|збер|напиш|склад|опиш|матеріал|текст|bereite|schreib|erstell|prépar|écri|rédige|escrib|escrev|redact)\\p{L}*|${any('дай', 'prepare', 'prep', 'make', 'write', 'draft', 'describe', 'create', 'put together', 'case', 'notes', 'summary', 'brief', 'fall', 'faça', 'haz', 'cas', 'caso')}(?![\\p{L}]))`,
);
const FOR_SUPERVISION = [
  re(`(?<![\\p{L}])${any('к', 'для', 'до', 'на', 'for', 'to', 'pour', 'para', 'für', 'zur', 'zum', 'de')} (?:\\S+ ){0,2}${SUPERVISION}`),
  re(`${SUPERVISION} ${any('notes', 'case', 'prep', 'brief', 'summary', 'write-up')}`),
  re(`(?<![\\p{L}])${any('кейс', 'материал', 'текст', 'случай', 'case')}(?![\\p{L}]) (?:\\S+ ){0,2}${SUPERVISION}`),
];
const POLITE = re(`^(?:(?:${any('can', 'could', 'would', 'will')} you|please)[\\s,]+)+`);
const QUESTION = re(
  `^(?:${any('как', 'что', 'когда', 'зачем', 'почему', 'где', 'сколько', 'можно ли', 'нужно ли', 'стоит ли', 'як', 'що', 'коли', 'навіщо', 'чому', 'де', 'скільки', 'чи можна', 'чи треба', 'чи варто', 'how', 'what', 'when', 'why', 'where', 'should', 'do', 'does', 'is', 'are', 'can', 'wie', 'was', 'wann', 'warum', 'comment', 'quand', 'pourquoi', 'cómo', 'como', 'qué', 'que', 'cuándo', 'quando', 'por que', 'porque')})(?![\\p{L}])`,
);

const GROUP = re(`(?<![\\p{L}])(?:групп|груп|group|gruppe|groupe|grupo|grupal|интервиз|інтервіз|intervis|балинт|balint)`);
const CLIENT_WORDS = re(`^(?:клиент|клієнт|client|klient|cliente)\\p{L}*$`);
const THIS_CLIENT = re(`(?<![\\p{L}])(?:эт\\p{L}*|ц\\p{L}*|this|that|diese\\p{L}*|ce|cette|este|esta|esse|essa) (?:клиент\\p{L}*|клієнт\\p{L}*|client\\p{L}*|klient\\p{L}*|cliente\\p{L}*)`);
const SKIP_WORD = re(`^(?:${SUPERVISION}|(?:сесси|сесі|session|sitzung|séance|sesión|sessão|встреч|зустріч)\\p{L}*|(?:групп|груп|group|gruppe|groupe|grupo)\\p{L}*|(?:клиент|клієнт|client|klient|cliente)\\p{L}*|i|ваксо|vaxo)$`);

const NUMBER_WORDS: Array<[number, string]> = [
  [1, 'одн\\p{L}*|один|одна|одну|one|eins|ein\\p{L}*|un|une|uno|una|um|uma'],
  [2, 'дв\\p{L}*|two|zwei|deux|dos|dois|duas'],
  [3, 'тр\\p{L}*|three|drei|trois|tres|três'],
  [4, 'четыр\\p{L}*|чотир\\p{L}*|four|vier|quatre|cuatro|quatro'],
  [5, 'пят\\p{L}*|п[\'’ʼ]ят\\p{L}*|five|fünf|cinq|cinco'],
];
const NUMBER = `(\\d+|${NUMBER_WORDS.map(([, w]) => w).join('|')})`;
const RECENT = `(?:последн\\p{L}*|прошл\\p{L}*|остан\\p{L}*|минул\\p{L}*|last|past|recent|letzt\\p{L}*|dernièr\\p{L}*|derni\\p{L}*|últim\\p{L}*|ultim\\p{L}*)`;
const SESSION_WORD = `(?:сесси\\p{L}*|сесі\\p{L}*|sessions?|встреч\\p{L}*|зустріч\\p{L}*|sitzung\\p{L}*|séances?|sesion\\p{L}*|sesión|sessões|sessão)`;
const COUNT_AFTER_RECENT = re(`(?<![\\p{L}])${RECENT} ${NUMBER}(?![\\p{L}\\p{N}])`);
const COUNT_BEFORE_SESSION = re(`(?<![\\p{L}\\p{N}])${NUMBER} (?:${RECENT} )?${SESSION_WORD}`);
const ALL_SESSIONS = re(`(?<![\\p{L}])(?:все|всі|усі|all|alle|toutes|todas)(?: ${RECENT})? ${SESSION_WORD}`);
const LAST_SINGLE = re(`(?<![\\p{L}])${RECENT} (?:сесси[яиюей]|сесі[яїю]|session|встреч[аиеу]|зустріч)(?![\\p{L}])`);

export interface SupervisionAsk {
  /** A client phrase, or null for the current client. */
  client: string | null;
  sessions: number | null;
  format: 'group' | 'individual';
}

function numberOf(token: string): number | null {
  if (/^\d+$/u.test(token)) return Number(token);
  for (const [n, w] of NUMBER_WORDS) if (new RegExp(`^(?:${w})$`, 'iu').test(token)) return n;
  return null;
}

function sessionsOf(text: string): number | null {
  const hit = COUNT_AFTER_RECENT.exec(text) ?? COUNT_BEFORE_SESSION.exec(text);
  if (hit) {
    const n = numberOf(hit[1]);
    if (n !== null) return Math.min(5, Math.max(1, n));
  }
  if (ALL_SESSIONS.test(text)) return 5;
  if (LAST_SINGLE.test(text)) return 1;
  return null;
}

const isActionWord = (w: string) => {
  const m = ACTION.exec(w);
  return !!m && m.index === 0 && m[0].length === w.length;
};
const bare = (w: string) => w.replace(/^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$/gu, '');
const capitalised = (w: string) => /^\p{Lu}/u.test(bare(w));
const allCaps = (w: string) => /^\p{Lu}{2,5}$/u.test(bare(w));

function clientOf(line: string, isClient: (phrase: string) => boolean): string | null {
  const words = line.split(/\s+/u).filter((w) => w !== '');
  for (let i = 0; i + 2 < words.length; i += 1) {
    const three = words.slice(i, i + 3).map(bare).join(' ');
    if (words.slice(i, i + 2).every(capitalised) && isClient(three)) return three;
  }
  const quoted = /«([^»]+)»|"([^"]+)"|“([^”]+)”/u.exec(line);
  if (quoted) {
    const q = (quoted[1] ?? quoted[2] ?? quoted[3] ?? '').trim();
    if (q && isClient(`«${q}»`)) return `«${q}»`;
  }
  if (THIS_CLIENT.test(line)) return null;
  for (let i = 1; i < words.length; i += 1) {
    const w = words[i];
    // German nouns are capitalised: "Fall" or "Supervision" is no name.
    if (!capitalised(w) || allCaps(w) || SKIP_WORD.test(bare(w)) || CLIENT_WORDS.test(bare(w)) || isActionWord(bare(w))) continue;
    const next = words[i + 1];
    const noPunct = bare(w) === w.replace(/^[^\p{L}\p{N}]+/u, '');
    if (next && capitalised(next) && noPunct && !SKIP_WORD.test(bare(next))) return `${bare(w)} ${bare(next)}`;
    return bare(w);
  }
  return null;
}

export function supervisionDetector(line: string, isClient: (phrase: string) => boolean): SupervisionAsk | null {
  if (line.length > MAX_SUPERVISION_LINE) return null;
  if (!SUPERVISION_WORD.test(line) || !ACTION.test(line)) return null;
  if (!FOR_SUPERVISION.some((r) => r.test(line))) return null;
  if (QUESTION.test(line.replace(POLITE, ''))) return null;
  return { client: clientOf(line, isClient), sessions: sessionsOf(line), format: GROUP.test(line) ? 'group' : 'individual' };
}
