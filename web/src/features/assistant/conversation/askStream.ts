// The ask server functions: one POST whose 2xx answer is a server-sent-event stream. A single
// attempt; the caller's abort signal ends it.
import { createParser, type EventSourceMessage } from 'eventsource-parser';
import { readAnswerEvent, type AnswerEvent } from './answer';

export type AskCode = 'transcript_not_ready' | 'no_sessions' | 'ask_failed';
export type AskFunction = 'ask_session' | 'ask_client' | 'ask_practice';

export type AskOutcome = { ok: true } | { ok: false; code: AskCode; aborted: boolean };

export interface AskEndpoint {
  url: string;
  key: string;
  /** The user's access token; null when signed out. */
  token: () => Promise<string | null>;
  fetch?: typeof fetch;
}

function knownCode(code: unknown): AskCode {
  return code === 'transcript_not_ready' || code === 'no_sessions' ? code : 'ask_failed';
}

async function errorCode(res: Response): Promise<AskCode> {
  try {
    const body = (await res.json()) as { error?: unknown };
    return knownCode(body?.error);
  } catch {
    return 'ask_failed';
  }
}

/** Feeds a response body through the event parser; resolves once the stream ended or failed. */
export async function readAnswerStream(
  body: ReadableStream<Uint8Array>,
  onEvent: (e: AnswerEvent) => void,
  signal?: AbortSignal,
): Promise<{ ok: true } | { ok: false; code: AskCode }> {
  let done = false;
  let failed: AskCode | null = null;
  const parser = createParser({
    onEvent(msg: EventSourceMessage) {
      if (failed) return;
      const name = msg.event ?? 'message';
      let data: unknown;
      try {
        data = msg.data === '' ? {} : JSON.parse(msg.data);
      } catch {
        return; // a block that does not parse is skipped
      }
      if (name === 'error') {
        if (!done) failed = knownCode((data as { code?: unknown } | null)?.code);
        return;
      }
      if (done) return;
      const ev = readAnswerEvent(name, data);
      if (!ev) return;
      if (ev.type === 'done') done = true;
      onEvent(ev);
    },
  });
  const reader = body.getReader();
  const decoder = new TextDecoder();
  // Stopping ends the read even when the body does not follow the request's signal.
  const stop = () => void reader.cancel().catch(() => undefined);
  signal?.addEventListener('abort', stop, { once: true });
  for (;;) {
    const { value, done: end } = await reader.read();
    if (end || signal?.aborted) break;
    parser.feed(decoder.decode(value, { stream: true }));
    if (failed) {
      await reader.cancel().catch(() => undefined);
      break;
    }
  }
  signal?.removeEventListener('abort', stop);
  if (!failed) parser.feed(decoder.decode() + '\n\n');
  if (failed) return { ok: false, code: failed };
  return done ? { ok: true } : { ok: false, code: 'ask_failed' };
}

export async function askStream(
  endpoint: AskEndpoint,
  fn: AskFunction,
  body: Record<string, unknown>,
  signal: AbortSignal,
  onEvent: (e: AnswerEvent) => void,
): Promise<AskOutcome> {
  const aborted = (): AskOutcome => ({ ok: false, code: 'ask_failed', aborted: true });
  try {
    const token = await endpoint.token();
    if (!token) return { ok: false, code: 'ask_failed', aborted: false };
    if (signal.aborted) return aborted();
    const res = await (endpoint.fetch ?? fetch)(`${endpoint.url.replace(/\/$/, '')}/functions/v1/${fn}`, {
      method: 'POST',
      headers: {
        Authorization: `Bearer ${token}`,
        apikey: endpoint.key,
        'Content-Type': 'application/json',
        Accept: 'text/event-stream',
      },
      body: JSON.stringify(body),
      signal,
    });
    if (!res.ok) return { ok: false, code: await errorCode(res), aborted: false };
    if (!res.body) return { ok: false, code: 'ask_failed', aborted: false };
    const out = await readAnswerStream(
      res.body,
      (e) => {
        if (!signal.aborted) onEvent(e);
      },
      signal,
    );
    if (signal.aborted) return aborted();
    return out.ok ? out : { ...out, aborted: false };
  } catch {
    return signal.aborted ? aborted() : { ok: false, code: 'ask_failed', aborted: false };
  }
}
