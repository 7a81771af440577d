// Intents about clients and the open session turned into actions.
import type { Intent } from '../grammar/intents';
import { keepGivenName } from '../grammar/keepName';
import { showTheWayAction } from './appCommands';
import { failureResult, opens, signedInUser } from './results';
import { resolveClient, scopeClientId, type ClientMode } from './resolveClient';
import type { Action, CachedClient, CommandContext, OperationResult } from './types';

type ClientIntent = Extract<
  Intent,
  { kind: 'renameClient' | 'describeClient' | 'clientMethodology' | 'archiveClient' | 'unarchiveClient' | 'addClient' | 'openClient' | 'lastSession' | 'renameSession' | 'openOnly' }
>;

/** Writes one client row of the signed-in user; true when a row came back. */
async function writeClient(ctx: CommandContext, clientId: string, patch: Record<string, unknown>): Promise<boolean> {
  const uid = await signedInUser(ctx);
  if (!ctx.cloud || !uid) return false;
  const { data, error } = await ctx.cloud.from('clients').update(patch).eq('id', clientId).eq('therapist_id', uid).select('id');
  return !error && Array.isArray(data) && data.length > 0;
}

function changed(ctx: CommandContext): void {
  ctx.app.clientsChanged();
}

function resolved(ref: Parameters<typeof resolveClient>[0], ctx: CommandContext, mode: ClientMode, id: string): CachedClient | Action {
  const r = resolveClient(ref, ctx, mode, id);
  return 'client' in r ? r.client : r.match;
}

const isAction = (x: CachedClient | Action): x is Action => 'safety' in x;

function renameClient(intent: Extract<Intent, { kind: 'renameClient' }>, ctx: CommandContext): Action {
  const c = resolved(intent.client, ctx, 'any', 'rename_client');
  if (isAction(c)) return c;
  const next = keepGivenName(intent.name, c.name);
  const t = ctx.strings.clients;
  const rename = async (from: string, to: string) => ((await writeClient(ctx, c.id, { display_name: to })) ? (changed(ctx), true) : false);
  return {
    id: 'rename_client',
    safety: 'confirm',
    title: t.rename(c.name, next),
    run: async () => {
      if (!(await rename(c.name, next))) return failureResult(ctx);
      return { ok: true, text: t.renamed(next), undo: () => rename(next, c.name) };
    },
  };
}

function describeClient(intent: Extract<Intent, { kind: 'describeClient' }>, ctx: CommandContext): Action {
  const c = resolved(intent.client, ctx, 'any', 'describe_client');
  if (isAction(c)) return c;
  const t = ctx.strings.clients;
  return {
    id: 'describe_client',
    safety: 'confirm',
    title: t.describe(c.name, intent.text),
    run: async () => {
      if (!ctx.cloud) return failureResult(ctx);
      const read = await ctx.cloud.from('clients').select('manual_pattern_notes').eq('id', c.id).maybeSingle();
      if (read.error) return failureResult(ctx);
      const old = ((read.data as { manual_pattern_notes?: string | null } | null)?.manual_pattern_notes ?? null) as string | null;
      const joined = old && old.trim() !== '' ? `${old}\n${intent.text}` : intent.text;
      const value = (s: string | null) => (s === null || s.trim() === '' ? null : s.trim());
      if (!(await writeClient(ctx, c.id, { manual_pattern_notes: value(joined) }))) return failureResult(ctx);
      changed(ctx);
      return {
        ok: true,
        text: t.described(c.name),
        undo: async () => (await writeClient(ctx, c.id, { manual_pattern_notes: value(old) })) && (changed(ctx), true),
      };
    },
  };
}

function clientMethodology(intent: Extract<Intent, { kind: 'clientMethodology' }>, ctx: CommandContext): Action | null {
  const m = ctx.methodologies.find((x) => x.slug === intent.methodology);
  if (!m) return null;
  const r = resolveClient(intent.client, ctx, 'any', 'client_methodology');
  if (!('client' in r)) return intent.explicit || 'current' in intent.client ? r.match : null;
  const c = r.client;
  const t = ctx.strings.clients;
  if (!m.selected) {
    return {
      id: 'client_methodology.not_selected',
      safety: 'open_only',
      title: t.methodologyNotSelected(m.name),
      openLabel: t.openAccount,
      navigates: true,
      run: opens(() => ctx.app.openSettings('account')),
    };
  }
  if (c.methodologyId === m.id) return { id: 'client_methodology.same', safety: 'instant', title: t.methodologySame(c.name, m.name) };
  const previous = c.methodologyId;
  const set = async (id: string | null) => {
    ctx.app.dropSessionLayouts(c.id);
    const ok = await writeClient(ctx, c.id, { methodology_id: id });
    if (ok) changed(ctx);
    return ok;
  };
  return {
    id: 'client_methodology',
    safety: 'confirm',
    title: t.methodology(c.name, m.name),
    run: async () => ((await set(m.id)) ? { ok: true, text: t.methodologySet(c.name, m.name), undo: () => set(previous) } : failureResult(ctx)),
  };
}

function archiveClient(intent: Extract<Intent, { kind: 'archiveClient' }>, ctx: CommandContext): Action {
  const c = resolved(intent.client, ctx, 'active', 'archive_client');
  if (isAction(c)) return c;
  const t = ctx.strings.clients;
  if (c.isDemo) {
    return {
      id: 'archive_client.demo',
      safety: 'open_only',
      title: t.demo,
      openLabel: t.openName(c.name),
      navigates: true,
      run: opens(() => ctx.app.openClient(c.id, null)),
    };
  }
  if (c.archived) return { id: 'archive_client.already', safety: 'instant', title: t.alreadyArchived(c.name) };
  return {
    id: 'archive_client',
    safety: 'confirm',
    title: t.archive(c.name),
    detail: t.archiveDetail,
    run: async (): Promise<OperationResult> => {
      if (!(await writeClient(ctx, c.id, { archived_at: new Date(ctx.now).toISOString() }))) return failureResult(ctx);
      let restore: (() => Promise<boolean>) | null = null;
      try {
        restore = await ctx.app.clearUpcoming(c.id);
      } catch {
        ctx.app.log('Failed to clear upcoming appointments for archived client');
      }
      ctx.app.clientArchived(c.id);
      changed(ctx);
      return {
        ok: true,
        text: t.archived(c.name),
        undo: async () => {
          if (!(await writeClient(ctx, c.id, { archived_at: null }))) return false;
          changed(ctx);
          // The appointments the archive removed come back with the client.
          return restore ? restore() : true;
        },
      };
    },
  };
}

function unarchiveClient(intent: Extract<Intent, { kind: 'unarchiveClient' }>, ctx: CommandContext): Action {
  const c = resolved(intent.client, ctx, 'archived', 'unarchive_client');
  if (isAction(c)) return c;
  const t = ctx.strings.clients;
  if (!c.archived) return { id: 'unarchive_client.not_archived', safety: 'instant', title: t.notArchived(c.name) };
  const set = async (archivedAt: string | null) => ((await writeClient(ctx, c.id, { archived_at: archivedAt })) ? (changed(ctx), true) : false);
  return {
    id: 'unarchive_client',
    safety: 'confirm',
    title: t.unarchive(c.name),
    run: async () =>
      (await set(null)) ? { ok: true, text: t.unarchived(c.name), undo: () => set(new Date(ctx.now).toISOString()) } : failureResult(ctx),
  };
}

function openClient(intent: Extract<Intent, { kind: 'openClient' }>, ctx: CommandContext): Action | null {
  const r = resolveClient(intent.client, ctx, 'any', 'open_client');
  if (!('client' in r)) return 'current' in intent.client && intent.tab !== null ? r.match : null;
  const c = r.client;
  return {
    id: 'open_client',
    safety: 'instant',
    title: ctx.strings.clients.open(c.name),
    navigates: true,
    run: opens(() => ctx.app.openClient(c.id, intent.tab)),
  };
}

function lastSession(intent: Extract<Intent, { kind: 'lastSession' }>, ctx: CommandContext): Action | null {
  const r = resolveClient(intent.client, ctx, 'any', 'last_session');
  if (!('client' in r)) return 'current' in intent.client ? r.match : null;
  const c = r.client;
  const t = ctx.strings.clients;
  return {
    id: 'last_session',
    safety: 'instant',
    title: t.lastSession(c.name),
    navigates: true,
    run: async () => {
      if (!ctx.cloud) return failureResult(ctx);
      const { data, error } = await ctx.cloud
        .from('sessions')
        .select('id')
        .eq('client_id', c.id)
        .order('session_date', { ascending: false })
        .order('created_at', { ascending: false })
        .limit(1)
        .maybeSingle();
      if (error) return failureResult(ctx);
      const id = (data as { id?: string } | null)?.id;
      if (!id) return { ok: false, text: t.noSessions(c.name) };
      ctx.app.openSession(id);
      return { ok: true };
    },
  };
}

function renameSession(intent: Extract<Intent, { kind: 'renameSession' }>, ctx: CommandContext): Action {
  const t = ctx.strings.clients;
  const page = ctx.sessionPage;
  if (!page || !ctx.scope || ctx.scope.kind !== 'session' || page.sessionId !== ctx.scope.sessionId) {
    return { id: 'rename_session.elsewhere', safety: 'instant', title: t.renameSessionElsewhere };
  }
  return {
    id: 'rename_session',
    safety: 'confirm',
    title: t.renameSession(intent.title),
    run: async () => {
      const r = await page.rename(intent.title);
      if (!r.ok) return failureResult(ctx);
      return { ok: true, text: t.sessionRenamed(intent.title), undo: async () => (await page.rename(r.previous)).ok };
    },
  };
}

export function clientAction(intent: ClientIntent, ctx: CommandContext): Action | null {
  switch (intent.kind) {
    case 'renameClient':
      return renameClient(intent, ctx);
    case 'describeClient':
      return describeClient(intent, ctx);
    case 'clientMethodology':
      return clientMethodology(intent, ctx);
    case 'archiveClient':
      return archiveClient(intent, ctx);
    case 'unarchiveClient':
      return unarchiveClient(intent, ctx);
    case 'addClient': {
      const t = ctx.strings.clients;
      return {
        id: 'add_client',
        safety: 'instant',
        title: intent.name ? t.addNamed(intent.name) : t.add,
        navigates: true,
        run: opens(() => ctx.app.openAddClient(intent.name)),
      };
    }
    case 'openClient':
      return openClient(intent, ctx);
    case 'lastSession':
      return lastSession(intent, ctx);
    case 'renameSession':
      return renameSession(intent, ctx);
    case 'openOnly':
      if (intent.reason === 'deleteClient' && intent.client && 'phrase' in intent.client) {
        const any = resolveClient(intent.client, ctx, 'any', 'delete_client');
        if (!('client' in any) && any.match.id.endsWith('.not_found')) return showTheWayAction('deleteOther', ctx);
      }
      return showTheWayAction(intent.reason, ctx);
  }
}

export { scopeClientId };
