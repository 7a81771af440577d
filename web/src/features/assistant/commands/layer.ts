// The command layer in front of the questions: a line that is a command becomes an action card
// and never reaches the ask stream; any other line goes on as a question.
import { ellipticalFollowUp, isHelpRequest, isNewDialog, isRedo, isUndo, sameForAnotherClient } from '../grammar/followups';
import { resolveClient, scopeClientId } from './resolveClient';
import type { ActionStore } from './actionStore';
import { intentAction, needsRefresh, type CommandResolver } from './resolver';
import type { Action, CommandContext, Scope, SupervisionRequest } from './types';

/** The earlier supervision text a change request rewrites, and the sessions it drew on. */
export interface SupervisionPrevious {
  text: string;
  sessionIds: string[];
}

export const FLAG_ASK = 'vantor-ask';
export const FLAG_COMMANDS = 'vantor-ask-commands';

/** A follow-up the conversation carries out: the last question again, or for another client. */
export type FollowUp = { regenerate: true } | { scope: Extract<Scope, { kind: 'client' }> };

/** What the layer needs of the conversation. */
export interface LayerConversation {
  newDialog: () => void;
  addNote: (line: string, note: string) => void;
  /** Whether the thread ends with a finished answer to a typed question, which a follow-up can refer to. */
  canFollowUp: () => boolean;
  /** The thread's last supervision answer, when a line now would be a change request to it. */
  lastSupervision?: () => { request: SupervisionRequest; previous: SupervisionPrevious } | null;
}

export interface CommandLayerDeps {
  conversation: LayerConversation;
  actions: ActionStore;
  resolver: CommandResolver;
  flag: (name: string) => boolean;
  /** The context of one line, read from the caches and the page. */
  context: (line: string, scope: Scope | null) => Promise<CommandContext>;
  /** Re-reads the client list unless it was read moments ago; true when it did. */
  refreshClients: () => Promise<boolean>;
  /** Hands a supervision request to its run; without one the request is not a command here. */
  supervision?: (request: SupervisionRequest, line: string, previous: SupervisionPrevious | null) => void;
}

async function resolveLine(d: CommandLayerDeps, line: string, scope: Scope | null): Promise<Action | null> {
  let ctx = await d.context(line, scope);
  const elliptical = ellipticalFollowUp(line, ctx.lastActionId, ctx.vocab);
  if (elliptical) return intentAction(elliptical, ctx);
  let action = await d.resolver.resolve(line, ctx);
  // A client added a moment ago may be missing from the cached list: read it once more.
  if (needsRefresh(action) && (await d.refreshClients())) {
    ctx = await d.context(line, scope);
    action = await d.resolver.resolve(line, ctx);
  }
  return action;
}

/** "Again" or "the same for X" after a finished answer; a card when X is ambiguous; null otherwise. */
async function followUp(d: CommandLayerDeps, line: string, scope: Scope | null): Promise<FollowUp | true | null> {
  if (!d.conversation.canFollowUp()) return null;
  if (isRedo(line)) return { regenerate: true };
  const phrase = sameForAnotherClient(line);
  if (!phrase) return null;
  const ctx = await d.context(line, scope);
  const r = resolveClient({ phrase }, ctx, 'any', 'same_for');
  if ('match' in r) {
    if (!r.match.id.endsWith('.ambiguous')) return null;
    d.actions.show(line, r.match);
    return true;
  }
  // The scope's own client is no follow-up: the line is asked as it stands.
  if (r.client.id === scopeClientId(ctx)) return null;
  return { scope: { kind: 'client', clientId: r.client.id, clientName: r.client.name } };
}

/** The conversation's `commands` dependency: true when the line was handled here, a follow-up for the conversation to carry out, or false. */
export function commandLayer(d: CommandLayerDeps): (line: string, scope: Scope | null) => Promise<boolean | FollowUp> {
  return async (line, scope) => {
    const commandsOn = d.flag(FLAG_ASK) && d.flag(FLAG_COMMANDS);
    if (!commandsOn && !isHelpRequest(line)) return false;
    if (commandsOn && isNewDialog(line)) {
      d.conversation.newDialog();
      return true;
    }
    const undoable = d.actions.undoableLast();
    if (commandsOn && undoable !== null && isUndo(line)) {
      if (await d.actions.undo(undoable)) d.conversation.addNote(line, 'undone');
      return true;
    }
    // Right after a supervision answer a line asks for a change to that text.
    const prior = commandsOn && d.supervision ? (d.conversation.lastSupervision?.() ?? null) : null;
    if (prior && d.supervision) {
      d.supervision(prior.request, line, prior.previous);
      return true;
    }
    const follow = commandsOn ? await followUp(d, line, scope) : null;
    if (follow) return follow;
    const action = await resolveLine(d, line, scope);
    if (!action) return false;
    if (action.supervision) {
      if (!d.supervision) return false;
      d.supervision(action.supervision, line, null);
      return true;
    }
    d.actions.show(line, action);
    return true;
  };
}
