// Step 5: what's new in the app.
import type { Intent } from '../intents';
import { any, line } from '../patterns';

const APP_WORD = `(?:${any('приложени*', 'вантор*', 'vantor', 'обновлени*', 'версии', 'застосунк*', 'додатк*', 'оновленн*', 'the app', 'app', 'this version', 'this update', 'the update', 'the latest update')}|последн\\p{L}* (?:версии|обновлении))`;
const WHATS_NEW = `(?:что (?:там |есть )?нового|чего нового|что новенького|що (?:там |є )?нового|${any("what's new", 'whats new', 'what is new')})`;
const OPEN = `(?:${any('а', 'ну', 'и', 'so', 'and')} )?`;

const BARE = line(`${OPEN}${WHATS_NEW}`);
const FULL = [
  line(`${OPEN}${WHATS_NEW} ${any('в', 'у', 'во', 'in')} ${APP_WORD}`),
  line(`что (?:изменилось|поменялось|добавилось) ${any('в', 'у')} ${APP_WORD}`),
  line(`какие есть (?:обновления|новинки|новые функции|новые возможности)`),
  line(`есть ли обновления`),
  line(`${any('покажи', 'открой', 'show me', 'open', 'show')} ${any('что нового', 'обновления', 'новинки', 'список изменений', "what's new", 'release notes', 'the changelog')}`),
  line(`what changed in ${APP_WORD}`),
  line(`${any('any updates', 'any new features', 'release notes', 'changelog', 'список изменений')}`),
];

export function readWhatsNew(text: string): Intent | null {
  if (BARE.test(text)) return { kind: 'whatsNew', bare: true };
  return FULL.some((r) => r.test(text)) ? { kind: 'whatsNew', bare: false } : null;
}
