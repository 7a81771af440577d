// Step 7: light, dark or the system's theme.
import type { Intent, ThemeMode } from '../intents';
import { any, line } from '../patterns';

const THEME_WORD = any('тема', 'теме', 'тему', 'темы', 'темой', 'режим', 'оформлени*', 'theme', 'mode', 'appearance');
export const MODE = any(
  'темн*', 'светл*', 'потемнее', 'посветлее', 'темнее', 'светлее', 'темніше', 'світліше', 'світл*', 'систем*', 'как в системе', 'як у системі',
  'ночн*', 'нічн*', 'дневн*', 'денн*', 'dark', 'light', 'system', 'auto*', 'авто*',
);
const SWITCH = any(
  'переключи', 'переключись', 'включи', 'сделай', 'поставь', 'поменяй', 'смени', 'измени', 'установи', 'верни', 'перейди',
  'перемкни', 'увімкни', 'зроби', 'постав', 'зміни', 'встанови', 'поверни',
  'switch', 'turn on', 'use', 'set', 'change', 'enable', 'make it', 'make', 'go',
);

const SHAPES = [
  line(`(?:the )?(${MODE}) ${THEME_WORD}`),
  line(`${THEME_WORD} (${MODE})`),
  line(`${SWITCH}(?: ${any('на', 'в', 'to', 'into', 'on')})?(?: (?:the )?${THEME_WORD}(?: ${any('на', 'в', 'to')})?)? (?:the )?(${MODE})(?: ${THEME_WORD})?`),
];

export function modeOf(phrase: string): ThemeMode {
  const p = phrase.toLowerCase();
  if (/темн|dark|ночн|нічн/u.test(p)) return 'dark';
  if (/светл|світл|light|дневн|денн/u.test(p)) return 'light';
  return 'system';
}

export function readTheme(text: string): Intent | null {
  for (const r of SHAPES) {
    const m = r.exec(text);
    if (m) return { kind: 'theme', theme: modeOf(m[1]) };
  }
  return null;
}

/** The mode phrase alone, for the follow-up "а теперь светлую" after a theme action. */
export function readModeAlone(text: string): ThemeMode | null {
  const m = line(`(?:${any('на', 'в', 'to', 'into', 'on')} )?(?:(?:the )?(${MODE})(?: ${THEME_WORD})?|${THEME_WORD} (${MODE}))`).exec(text);
  return m ? modeOf(m[1] ?? m[2]) : null;
}
