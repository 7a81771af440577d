// The failure a card shows when an operation did not go through.
import type { CommandContext, OperationResult } from './types';

export function failureResult(ctx: Pick<CommandContext, 'online' | 'strings'>): OperationResult {
  return { ok: false, text: ctx.online ? ctx.strings.results.failed : ctx.strings.results.offline };
}

export function signedInUser(ctx: Pick<CommandContext, 'cloud'>): Promise<string | null> {
  if (!ctx.cloud) return Promise.resolve(null);
  return ctx.cloud.auth
    .getSession()
    .then((r) => r.data.session?.user.id ?? null)
    .catch(() => null);
}

/** An operation that only opens something: it always succeeds. */
export function opens(go: () => void): () => Promise<OperationResult> {
  return async () => {
    go();
    return { ok: true };
  };
}
