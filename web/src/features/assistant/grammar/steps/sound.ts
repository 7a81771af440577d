// Step 9: the interface's sound cues.
import type { Intent } from '../intents';
import { any, line } from '../patterns';

const SOUND = `(?:звук\\p{L}*|${any('sound', 'sounds')})`;
const OFF_VERBS = ['выключи', 'отключи', 'убери', 'вимкни', 'turn off', 'mute', 'disable'];
const ON_VERBS = ['включи', 'верни', 'увімкни', 'поверни', 'turn on', 'unmute', 'enable'];

const OFF = line(`(?:без звук\\p{L}*|${any('no sound', 'no sounds', 'sound off', 'sounds off', 'mute')}|звук\\p{L}* выключи\\p{L}*)`);
const ON = line(any('unmute', 'sound on', 'sounds on'));
const TURN = line(`${any('turn', 'switch')}(?: ${any('all', 'the')})? ${any('sound', 'sounds')}(?: back)? (on|off)`);
const VERB = line(`(${any(...OFF_VERBS, ...ON_VERBS)})(?: ${any('все', 'всі', 'усі', 'all', 'the')})? ${SOUND}`);

export function readSound(text: string): Intent | null {
  if (OFF.test(text)) return { kind: 'sound', on: false };
  if (ON.test(text)) return { kind: 'sound', on: true };
  const t = TURN.exec(text);
  if (t) return { kind: 'sound', on: t[1].toLowerCase() === 'on' };
  const v = VERB.exec(text);
  if (v) return { kind: 'sound', on: !OFF_VERBS.includes(v[1].toLowerCase().replace(/\s+/gu, ' ')) };
  return null;
}

const FOLLOW_OFF = line(any('выключи', 'отключи', 'убери', 'вимкни', 'off', 'turn off', 'turn it off', 'mute'));
const FOLLOW_ON = line(any('включи', 'верни', 'увімкни', 'поверни', 'on', 'turn on', 'turn it on', 'unmute'));

/** "выключи" alone right after a sound action. */
export function readSoundAlone(text: string): boolean | null {
  if (FOLLOW_OFF.test(text)) return false;
  if (FOLLOW_ON.test(text)) return true;
  return null;
}
