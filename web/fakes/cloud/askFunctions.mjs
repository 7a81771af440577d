// The assistant's question functions: each answers as a server-sent-event stream of steps, text
// deltas with citation marks, and a final "done" event.

export const ASK_SCHEMA = {
  ask_threads: { unique: [['id']], defaults: () => ({ updated_at: new Date().toISOString() }) },
  ask_messages: { unique: [['thread_id', 'position']] },
  ask_recipes: { unique: [] },
};

/** Marks a function's result as an event stream: a list of {event, data}. */
export const EVENT_STREAM = Symbol('event-stream');

const unauthorized = [401, { error: 'unauthorized', message: 'Sign in first.' }];

/** Writes the events as blocks ended by a blank line, in a few pieces; `keepOpen` leaves the stream unfinished. */
export function writeEventStream(res, headers, events, { keepOpen = false } = {}) {
  res.writeHead(200, { ...headers, 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
  const text = events.map((e) => `event: ${e.event}\ndata: ${JSON.stringify(e.data)}\n\n`).join('');
  const step = Math.max(1, Math.ceil(text.length / 4));
  for (let i = 0; i < text.length; i += step) res.write(text.slice(i, i + step));
  if (!keepOpen) res.end();
}

/** The steps the service reports before it writes, from what it would read for the scope. */
function stepEvents(fn, sessions, { tables, user }) {
  const ids = new Set(sessions.map((s) => s.id));
  const mine = (name) => tables.visible(name, user.id).filter((r) => ids.has(r.session_id));
  const latest = sessions.reduce((a, b) => (String(b.session_date ?? '') > String(a.session_date ?? '') ? b : a));
  const steps = fn === 'ask_session'
    ? [{ key: 'request' }, { key: 'transcript', turns: mine('transcripts').reduce((n, t) => n + (Array.isArray(t.segments) ? t.segments.length : 0), 0) }]
    : fn === 'ask_client'
      ? [{ key: 'context', notes: mine('notes').length, portrait: false }, { key: 'open_session', date: latest.session_date ?? null }]
      : [{ key: 'search', documents: sessions.length, clients: new Set(sessions.map((s) => s.client_id)).size }];
  return steps.map((data) => ({ event: 'step', data }));
}

function answerEvents(sessions, question, steps) {
  const first = sessions[0] ?? null;
  if (!first) return null;
  const words = ['You', ' asked: ', `«${question.slice(0, 80)}».`, ' The client spoke about sleep [t1].'];
  return [
    ...steps(sessions),
    ...words.map((text) => ({ event: 'delta', data: { text } })),
    {
      event: 'done',
      data: {
        answer: words.join(''),
        mode: 'session',
        citations: [{ turn_id: 't1', segment_ids: ['seg-1'], start: 12, session_id: first.id, session_date: first.session_date ?? null, speaker: 'client', text: 'I sleep badly.' }],
        follow_ups: ['What helped before?'],
      },
    },
  ];
}

const SESSION_COUNT_MAX = 5;

/** A de-identified case from the client's processed sessions, newest first; null when there is none. */
function supervisionText(sessions, body) {
  const count = Number.isInteger(body.sessions) ? Math.min(SESSION_COUNT_MAX, Math.max(1, body.sessions)) : 1;
  const pick = body.session_id ? sessions.filter((s) => s.id === body.session_id) : sessions.slice(0, count);
  if (!pick.length) return null;
  const first = pick[0];
  const group = body.format === 'group';
  const change = typeof body.previous === 'string' && body.previous.trim() ? ' Rewritten as asked.' : '';
  return {
    title: group ? 'Case for a supervision group' : 'Case for supervision',
    text: `[Local stand-in] Client C., ${pick.length} session(s): worry about work and poor sleep [t1].${change}`,
    citations: [{ turn_id: 't1', segment_ids: ['seg-1'], start: 12, session_id: first.id, session_date: first.session_date ?? null, speaker: 'client', text: 'I sleep badly.' }],
    sessions: pick.map((s) => ({ id: s.id })),
  };
}

export function askFunctions({ tables }) {
  const sessionsOf = (user, pick) => tables.visible('sessions', user.id).filter(pick);
  const reply = (fn, user, rows, body) => {
    const question = typeof body.question === 'string' ? body.question : '';
    if (!question.trim()) return [400, { error: 'bad_request', message: 'No question.' }];
    const events = answerEvents(rows, question, (sessions) => stepEvents(fn, sessions, { tables, user }));
    if (!events) return [404, { error: 'no_sessions', message: 'No sessions.' }];
    return [200, { [EVENT_STREAM]: events }];
  };
  return {
    // Dictation the browser could not recognise: the local cloud does not listen either, and says
    // what it received.
    async vaxo_dictate(body, user) {
      if (!user) return unauthorized;
      const audio = body.audio;
      const seconds = Number(body.seconds);
      if (!audio || typeof audio !== 'object' || !audio.size || !Number.isFinite(seconds) || seconds < 0) return [400, { error: 'bad_request', message: 'No recording.' }];
      return [200, { text: `[Local stand-in] ${seconds.toFixed(1)} s of dictation received, not transcribed.` }];
    },
    // The supervision case is written from the client's processed sessions.
    async vaxo_supervision(body, user) {
      if (!user) return unauthorized;
      if (typeof body.client_id !== 'string' || typeof body.request !== 'string') return [400, { error: 'bad_request', message: 'No client or request.' }];
      const ready = sessionsOf(user, (s) => s.client_id === body.client_id && s.status === 'ready')
        .sort((a, b) => String(b.session_date ?? '').localeCompare(String(a.session_date ?? '')));
      const written = supervisionText(ready, body);
      if (!written) return [404, { error: 'no_session', message: 'The client has no processed session.' }];
      return [200, written];
    },
    async ask_session(body, user) {
      if (!user) return unauthorized;
      return reply('ask_session', user, sessionsOf(user, (s) => s.id === body.session_id), body);
    },
    async ask_client(body, user) {
      if (!user) return unauthorized;
      return reply('ask_client', user, sessionsOf(user, (s) => s.client_id === body.client_id), body);
    },
    async ask_practice(body, user) {
      if (!user) return unauthorized;
      return reply('ask_practice', user, sessionsOf(user, () => true), body);
    },
  };
}
