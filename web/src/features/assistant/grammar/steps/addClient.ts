// Step 16: a new client, with or without a name.
import type { Intent } from '../intents';
import { any, line, unquote } from '../patterns';

const CLIENT = any('клиент*', 'клієнт*', 'client');
const SHAPES = [
  line(`${any('добавь', 'создай', 'заведи', 'додай', 'створи', 'add', 'create')}(?: ${any('нового', 'новую', 'нову', 'нового', 'new', 'a new', 'a')})? ${CLIENT}(?: (.+?))?`),
  line(`${any('новый', 'новая', 'новий', 'нова', 'new')} ${CLIENT}(?: (.+?))?`),
];

export function readAddClient(text: string): Intent | null {
  for (const r of SHAPES) {
    const m = r.exec(text);
    if (m) return { kind: 'addClient', name: unquote(m[1] ?? '') };
  }
  return null;
}
