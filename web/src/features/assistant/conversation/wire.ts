// The page's conversation bound to the cloud service, the browser's frames and local storage.
import { functionStreamEndpoint, getSupabaseClient } from '@/cloud/client';
import { readLocal, removeLocal, writeLocal } from '@/lib/storage';
import { askStream } from './askStream';
import { browserClock } from './coalesce';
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
