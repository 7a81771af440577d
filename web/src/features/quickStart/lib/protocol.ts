// The widget asks the main window (the only page with the cloud) by events carrying request ids.
import { useCallback, useEffect, useRef, useState } from 'react';
import { emit, listenReady } from '@/desktop';
import { isFamily } from '@/features/recording';

export const EV = {
  choiceRequest: 'vantor-quick-start-widget-choice-request',
  choice: 'vantor-quick-start-widget-choice',
  clientsRequest: 'vantor-quick-start-widget-clients-request',
  clients: 'vantor-quick-start-widget-clients',
  createClient: 'vantor-quick-start-widget-create-client',
  clientCreated: 'vantor-quick-start-widget-client-created',
  attachStopped: 'vantor-quick-start-widget-attach-stopped',
  openStopped: 'vantor-quick-start-widget-open-stopped',
  reflect: 'vantor-quick-start-widget-reflect',
  short: 'vantor-quick-start-widget-short',
  openPicker: 'vantor-quick-start-widget-open-picker',
} as const;

export const CLIENTS_TIMEOUT_MS = 8_000;
export const CREATE_TIMEOUT_MS = 15_000;

export interface ChoiceItem {
  id: string;
  label: string;
  avatar: string;
  meta: string;
}
export interface Choice {
  requestId: number;
  suggestions: ChoiceItem[];
  scheduledNow: ChoiceItem[];
}
export const EMPTY_CHOICE: Choice = { requestId: 0, suggestions: [], scheduledNow: [] };

export interface ListedClient {
  id: string;
  label: string;
  avatar: string;
}

const obj = (v: unknown): Record<string, unknown> | null => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, unknown>) : null);
const nonEmpty = (v: unknown): v is string => typeof v === 'string' && v !== '';

function item(v: unknown): ChoiceItem | null {
  const o = obj(v);
  if (!o || !nonEmpty(o.id) || typeof o.label !== 'string' || typeof o.avatar !== 'string' || typeof o.meta !== 'string') return null;
  return { id: o.id, label: o.label, avatar: o.avatar, meta: o.meta };
}
const items = (v: unknown): ChoiceItem[] | null => {
  if (!Array.isArray(v)) return null;
  const out = v.map(item);
  return out.every((x): x is ChoiceItem => x !== null) ? out : null;
};

export function parseChoice(v: unknown): Choice | null {
  const o = obj(v);
  if (!o || typeof o.requestId !== 'number') return null;
  const suggestions = items(o.suggestions);
  const scheduledNow = items(o.scheduledNow);
  return suggestions && scheduledNow ? { requestId: o.requestId, suggestions, scheduledNow } : null;
}

function listedClient(v: unknown): ListedClient | null {
  const o = obj(v);
  if (!o || !nonEmpty(o.id) || typeof o.label !== 'string') return null;
  return { id: o.id, label: o.label, avatar: typeof o.avatar === 'string' ? o.avatar : '' };
}

export function parseClientsAnswer(v: unknown): { requestId: number; ok: boolean; clients: ListedClient[] } | null {
  const o = obj(v);
  if (!o || typeof o.requestId !== 'number' || typeof o.ok !== 'boolean' || !Array.isArray(o.clients)) return null;
  return { requestId: o.requestId, ok: o.ok, clients: o.clients.map(listedClient).filter((c): c is ListedClient => c !== null) };
}

export function parseCreated(v: unknown): { requestId: number; client: ListedClient | null } | null {
  const o = obj(v);
  if (!o || typeof o.requestId !== 'number') return null;
  if (o.client === null) return { requestId: o.requestId, client: null };
  const c = listedClient(o.client);
  return c ? { requestId: o.requestId, client: c } : null;
}

// Receivers' checks of the widget's one-way requests.
export function parseAttach(v: unknown): { family: string; clientId: string } | null {
  const o = obj(v);
  return o && isFamily(o.family) && nonEmpty(o.clientId) ? { family: o.family, clientId: o.clientId } : null;
}
export function parseOpenStopped(v: unknown): { family: string; short: boolean } | null {
  const o = obj(v);
  return o && isFamily(o.family) ? { family: o.family, short: o.short === true } : null;
}
export interface ReflectRequest {
  family: string;
  texts: string[];
  locale: string;
  clientId?: string;
  clientName?: string;
}
export function parseReflect(v: unknown): ReflectRequest | null {
  const o = obj(v);
  if (!o || !isFamily(o.family) || !Array.isArray(o.texts)) return null;
  const texts = o.texts.filter((t): t is string => typeof t === 'string' && t.trim() !== '');
  if (texts.length === 0) return null;
  const out: ReflectRequest = { family: o.family, texts, locale: nonEmpty(o.locale) ? o.locale : 'en' };
  if (nonEmpty(o.clientId)) out.clientId = o.clientId;
  if (nonEmpty(o.clientName)) out.clientName = o.clientName;
  return out;
}
export function parseShort(v: unknown): { family: string; save: boolean } | null {
  const o = obj(v);
  return o && isFamily(o.family) && typeof o.save === 'boolean' ? { family: o.family, save: o.save } : null;
}

let nextRequestId = 1;
export function takeRequestId(): number {
  return nextRequestId++;
}

/** Listens first, then asks; the first valid answer with the id wins, silence gives null. */
export function ask<T extends { requestId: number }>(
  request: string,
  answer: string,
  payload: Record<string, unknown>,
  parse: (v: unknown) => T | null,
  timeoutMs: number,
): Promise<T | null> {
  const requestId = takeRequestId();
  return new Promise((resolve) => {
    let done = false;
    let off: () => void = () => undefined;
    const finish = (v: T | null) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      off();
      resolve(v);
    };
    const timer = setTimeout(() => finish(null), timeoutMs);
    // The answer can only be heard when the listener is in place before the request leaves.
    void listenReady<unknown>(answer, (p) => {
      const v = parse(p);
      if (v && v.requestId === requestId) finish(v);
    }).then((u) => {
      if (done) {
        u();
        return;
      }
      off = u;
      void emit(request, { ...payload, requestId });
    });
  });
}

export async function requestClientList(): Promise<ListedClient[] | null> {
  const a = await ask(EV.clientsRequest, EV.clients, {}, parseClientsAnswer, CLIENTS_TIMEOUT_MS);
  return a && a.ok ? a.clients : null;
}

/** null when the main window did not answer; {client: null} when it answered without a client. */
export async function requestCreateClient(name: string): Promise<{ client: ListedClient | null } | null> {
  const a = await ask(EV.createClient, EV.clientCreated, { name }, parseCreated, CREATE_TIMEOUT_MS);
  return a ? { client: a.client } : null;
}

export const emitAttachStopped = (family: string, clientId: string) => void emit(EV.attachStopped, { family, clientId });
export const emitOpenStopped = (family: string, short: boolean) => void emit(EV.openStopped, { family, short });
export const emitReflect = (r: ReflectRequest) => void emit(EV.reflect, r);
export const emitShortAnswer = (family: string, save: boolean) => void emit(EV.short, { family, save });
export const emitOpenPicker = () => void emit(EV.openPicker, null);

/** Suggestions for the widget: asked once when enabled and on refresh; only the latest answer counts. */
export function useQuickStartChoice(enabled: boolean, locale: string): { choice: Choice; fresh: boolean; refresh: () => void } {
  const [choice, setChoice] = useState<Choice>(EMPTY_CHOICE);
  const [fresh, setFresh] = useState(false);
  const latest = useRef(0);
  const localeRef = useRef(locale);
  localeRef.current = locale;
  const refresh = useCallback(() => {
    latest.current = takeRequestId();
    setFresh(false);
    void emit(EV.choiceRequest, { locale: localeRef.current, requestId: latest.current });
  }, []);
  useEffect(() => {
    if (!enabled) return;
    let live = true;
    let off: () => void = () => undefined;
    void listenReady<unknown>(EV.choice, (p) => {
      const c = parseChoice(p);
      if (!live || !c || c.requestId !== latest.current) return;
      setChoice(c);
      setFresh(true);
    }).then((u) => {
      if (!live) return u();
      off = u;
      refresh();
    });
    return () => {
      live = false;
      off();
    };
  }, [enabled, refresh]);
  return { choice, fresh, refresh };
}

/** Button labels of suggestions: the first word, or the whole label when two share a first word. */
export function suggestionLabels(list: Array<{ label: string }>): string[] {
  const first = list.map((c) => c.label.trim().split(/\s+/)[0] ?? '');
  return list.map((c, i) => (first.filter((f) => f === first[i]).length > 1 ? c.label : first[i] || c.label));
}
