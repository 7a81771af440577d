// Which cached client a command's reference means, or the card that asks.
import { matchClients } from '../grammar/clientMatch';
import type { ClientRef } from '../grammar/intents';
import type { Action, CachedClient, CommandContext } from './types';

export type ClientMode = 'active' | 'archived' | 'any';
export type Resolution = { client: CachedClient } | { match: Action };

const MAX_CHOICES = 6;

export function scopeClientId(ctx: Pick<CommandContext, 'scope'>): string | null {
  const s = ctx.scope;
  return s && (s.kind === 'client' || s.kind === 'session') ? s.clientId : null;
}

function inMode(c: CachedClient, mode: ClientMode): boolean {
  return mode === 'any' || (mode === 'active' ? !c.archived : c.archived);
}

export function resolveClient(ref: ClientRef, ctx: CommandContext, mode: ClientMode, commandId: string): Resolution {
  const t = ctx.strings.clients;
  const own = scopeClientId(ctx);
  if ('current' in ref) {
    const c = own ? ctx.clients.find((x) => x.id === own) : undefined;
    return c ? { client: c } : { match: { id: `${commandId}.needs_client`, safety: 'instant', title: t.needsClient } };
  }
  const phrase = ref.phrase;
  let found = matchClients(phrase, ctx.clients.filter((c) => inMode(c, mode)));
  if (found.length > 1 && own) {
    const mine = found.find((c) => c.id === own);
    if (mine) return { client: mine };
  }
  if (found.length === 0) found = matchClients(phrase, ctx.clients);
  if (found.length === 1) return { client: found[0] };
  if (found.length === 0) return { match: { id: `${commandId}.not_found`, safety: 'instant', title: t.notFound(phrase) } };
  return {
    match: {
      id: `${commandId}.ambiguous`,
      safety: 'instant',
      title: t.ambiguous(phrase),
      choices: found.slice(0, MAX_CHOICES).map((c) => ({ label: c.name, text: replacePhrase(ctx.line, phrase, c.name) })),
    },
  };
}

/** The line as typed with the phrase replaced by «Name». */
function replacePhrase(line: string, phrase: string, name: string): string {
  const at = line.toLowerCase().indexOf(phrase.toLowerCase());
  if (at < 0) return `${line} «${name}»`;
  return `${line.slice(0, at)}«${name}»${line.slice(at + phrase.length)}`;
}
