// Resolving a line: the app commands first, then every registered resolver, then the near-miss
// fallback.
import { detectMethodology } from '../grammar/methodology';
import type { Intent } from '../grammar/intents';
import { parseCommand } from '../grammar/parseCommand';
import { appAction, FLAG_WRITE } from './appCommands';
import { clientAction } from './clientCommands';
import { nearMissFallback } from './fallback';
import { processingAction } from './processing';
import type { Action, CommandContext, Resolver } from './types';

export function intentAction(intent: Intent, ctx: CommandContext): Action | null {
  switch (intent.kind) {
    case 'app':
      return intent.intent === 'processing' ? processingAction(intent, ctx) : appAction(intent, ctx);
    case 'renameClient':
    case 'describeClient':
    case 'clientMethodology':
    case 'archiveClient':
    case 'unarchiveClient':
    case 'addClient':
    case 'openClient':
    case 'lastSession':
    case 'renameSession':
    case 'openOnly':
      return clientAction(intent, ctx);
    default:
      return appAction(intent, ctx);
  }
}

export function grammarContext(ctx: CommandContext) {
  const catalogue = ctx.methodologies.map((m) => ({ slug: m.slug, names: [m.name, ...m.names] }));
  return { methodologyIn: (text: string) => detectMethodology(text, catalogue), writeOrvik: ctx.flag(FLAG_WRITE) };
}

/** The app-command resolver of the assistant. */
export const appCommandResolver: Resolver = (line, ctx) => {
  const intent = parseCommand(line, grammarContext(ctx), ctx.vocab);
  return intent ? intentAction(intent, ctx) : null;
};

export function needsRefresh(action: Action | null): boolean {
  return !!action && (action.id.endsWith('.not_found') || action.id.endsWith('.needs_client'));
}

export class CommandResolver {
  private registered: Resolver[] = [];

  register(list: Resolver[]): () => void {
    this.registered.push(...list);
    return () => {
      this.registered = this.registered.filter((r) => !list.includes(r));
    };
  }

  /** App commands, then the registered resolvers; null when none reads the line. */
  async resolveCommand(line: string, ctx: CommandContext): Promise<Action | null> {
    for (const r of [appCommandResolver, ...this.registered]) {
      const a = await r(line, ctx);
      if (a) return a;
    }
    return null;
  }

  /** The whole chain, the near-miss fallback last. */
  async resolve(line: string, ctx: CommandContext): Promise<Action | null> {
    const a = await this.resolveCommand(line, ctx);
    if (a) return a;
    return nearMissFallback(line, ctx, (candidate) => this.resolveCommand(candidate, { ...ctx, line: candidate }));
  }

  reset(): void {
    this.registered = [];
  }
}
