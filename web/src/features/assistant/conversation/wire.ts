// The page's conversation bound to the cloud service, the browser's frames and local storage.
import { callFunction, functionStreamEndpoint, getSupabaseClient } from '@/cloud/client';
import { readLocal, removeLocal, writeLocal } from '@/lib/storage';
import { askStream } from './askStream';
import { browserClock } from './coalesce';
import { cloudRecipeDb } from './recipes';
import { ConversationStore, type ConversationDeps } from './store';
import { cloudThreadDb } from './threads';

export interface ConversationWiring {
  userId: () => string | null;
  flag: ConversationDeps['flag'];
  track: ConversationDeps['track'];
  locale: ConversationDeps['locale'];
  commands?: ConversationDeps['commands'];
  engaged?: ConversationDeps['engaged'];
}

export function createConversation(w: ConversationWiring): ConversationStore {
  return new ConversationStore({
    ask: (fn, body, signal, onEvent) => {
      const endpoint = functionStreamEndpoint();
      if (!endpoint) return Promise.resolve({ ok: false, code: 'ask_failed', aborted: false });
      return askStream(endpoint, fn, body, signal, onEvent);
    },
    db: () => {
      const client = getSupabaseClient();
      const uid = w.userId();
      return client && uid ? cloudThreadDb(client, uid) : null;
    },
    reflect: async (body) => {
      const { data, error } = await callFunction('session_reflect', body);
      return error ? { ok: false, code: error.code } : { ok: true, data };
    },
    deleteNote: async (noteId) => {
      const client = getSupabaseClient();
      if (!client) return false;
      const { error, count } = await client.from('client_notes').update({ deleted_at: new Date().toISOString() }, { count: 'exact' }).eq('id', noteId);
      return !error && (count ?? 0) >= 1;
    },
    recipes: () => {
      const client = getSupabaseClient();
      const uid = w.userId();
      return client && uid ? cloudRecipeDb(client, uid) : null;
    },
    flag: w.flag,
    track: w.track,
    now: () => Date.now(),
    uuid: () => crypto.randomUUID(),
    clock: browserClock(),
    locale: w.locale,
    commands: w.commands,
    engaged: w.engaged,
    storage: { get: readLocal, set: (k, v) => void writeLocal(k, v), remove: removeLocal },
  });
}
