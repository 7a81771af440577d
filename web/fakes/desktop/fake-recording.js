// The program's drafts and upload commands over an in-memory drafts list and file table, for tests.
// upload_recording performs a real tus 1.0.0 upload with fetch, as the program does with its own client.
// It also plays a small recording program (start, stop with its post-pass lines, the after-stop flow) so
// that pages can be driven end to end. createFakeRecordingProgram must stay self-contained: browser
// tests inject its source into pages, where `sharedKey` keeps the state in localStorage for all windows.
// A page sees another page's storage writes late, so with `share` every change also travels over the
// windows' event bus, ahead of the events it explains (a "stopped" line never outruns its draft).

/**
 * @param {object} options
 * @param {() => number} [options.now]
 * @param {(event: string, payload: unknown) => void} [options.emit]  program events to every window
 * @param {string} [options.sharedKey]  keep the state in localStorage under this key
 * @param {(state: object) => void} [options.share]  send each change to the other windows; they pass it to receiveState
 * @param {number} [options.durationS]  the length the fake post-pass reports for a recording
 * @param {number[]} [options.audio]    the bytes of the final file a stop produces
 */
export function createFakeRecordingProgram(options) {
  const opts = options || {};
  const b64 = (s) => {
    const bytes = new TextEncoder().encode(String(s));
    let bin = '';
    for (const b of bytes) bin += String.fromCharCode(b);
    return globalThis.btoa(bin);
  };

  const now = opts.now || (() => Date.now());
  const emitNow = opts.emit || (() => undefined);
  // Events raised inside a command leave after the state they describe has been shared.
  let held = null;
  const emit = (event, payload) => (held ? held.push([event, payload]) : emitNow(event, payload));
  const me = Math.random().toString(36).slice(2);
  let version = { n: 0, by: '' };
  const newer = (a, b) => !!a && (a.n > b.n || (a.n === b.n && a.by > b.by));
  let loaded = false;
  const drafts = [];
  const files = new Map();
  // Imported files stay in this window's memory: they are far larger than shared storage allows.
  const imported = new Map();
  const importing = new Map();
  const calls = [];
  const failNext = new Map();
  const inFlight = new Set();
  let program = { client: null, clock: null, generation: 0, flow: null, recordingPath: null };

  const toB64 = (bytes) => {
    let bin = '';
    for (const b of bytes) bin += String.fromCharCode(b);
    return globalThis.btoa(bin);
  };
  const fromB64 = (text) => Uint8Array.from(globalThis.atob(text), (c) => c.charCodeAt(0));
  const apply = (saved) => {
    drafts.splice(0, drafts.length, ...saved.drafts);
    files.clear();
    for (const [k, v] of Object.entries(saved.files)) files.set(k, fromB64(v));
    program = saved.program;
    if (saved.version) version = saved.version;
  };
  const load = () => {
    if (!opts.sharedKey) return;
    // With a bus, this copy is kept current by receiveState; storage only seeds a new window.
    if (opts.share && loaded) return;
    loaded = true;
    let saved = null;
    try {
      saved = JSON.parse(globalThis.localStorage.getItem(opts.sharedKey) || 'null');
    } catch {
      saved = null;
    }
    if (saved) apply(saved);
  };
  const save = () => {
    if (!opts.sharedKey) return;
    const out = {};
    for (const [k, v] of files) out[k] = toB64(v);
    version = { n: version.n + 1, by: me };
    const state = { drafts, files: out, program, version };
    globalThis.localStorage.setItem(opts.sharedKey, JSON.stringify(state));
    if (opts.share) opts.share(JSON.parse(JSON.stringify(state)));
  };

  const flowState = () => program.flow || { phase: 'hidden', family: null, sinceMs: 0, reflect: false, queued: false, deleted: false, wait: null, rev: 0 };
  const setFlow = (patch) => {
    const f = flowState();
    // Windows see each other's storage writes late: a clock-based revision stays ahead of a stale copy.
    program.flow = Object.assign({}, f, patch, { rev: Math.max(f.rev + 1, now()), sinceMs: now() });
    emit('vantor-after-stop', program.flow);
  };

  const familyOf = (path) => {
    const name = String(path).split(/[/\\]/).pop() || '';
    const m = /^(recording-\d+)(?:$|[.-])/.exec(name);
    return m ? m[1] : null;
  };
  const byFamily = (path) => {
    const f = familyOf(path);
    return f ? drafts.find((d) => familyOf(d.path) === f) : undefined;
  };
  const fail = (cmd) => {
    const n = failNext.get(cmd);
    if (!n || n.times <= 0) return null;
    n.times -= 1;
    return { __error: n.code };
  };

  async function tusUpload(a) {
    const bytes = files.get(a.path) || imported.get(a.path);
    if (!bytes) return { __error: 'recording_not_found' };
    if (bytes.length === 0) return { __error: 'upload_empty_file' };
    const meta = `bucketName ${b64(a.bucket)},objectName ${b64(a.object)},contentType ${b64(a.contentType)}`;
    const auth = { Authorization: `Bearer ${a.token}`, 'Tus-Resumable': '1.0.0' };
    emit('vantor-upload-progress', { path: a.path, percent: 0 });
    const created = await fetch(a.endpoint, {
      method: 'POST',
      headers: { ...auth, 'Upload-Length': String(bytes.length), 'Upload-Metadata': meta },
    });
    if (created.status !== 201) return { __error: `upload_create_status_${created.status}` };
    const location = created.headers.get('location');
    if (!location) return { __error: 'upload_no_location' };
    const at = new URL(location, a.endpoint).toString();
    const patched = await fetch(at, {
      method: 'PATCH',
      headers: { ...auth, 'Upload-Offset': '0', 'Content-Type': 'application/offset+octet-stream' },
      body: bytes,
    });
    if (patched.status !== 204) return { __error: 'upload_chunk_failed' };
    emit('vantor-upload-progress', { path: a.path, percent: 100 });
    return bytes.length;
  }

  const commands = {
    list_drafts: () => fail('list_drafts') || new TextEncoder().encode(JSON.stringify(drafts)).buffer,
    recording_file_size: (a) => {
      const f = fail('recording_file_size');
      if (f) return f;
      const bytes = files.get(a.path) || imported.get(a.path);
      return bytes ? bytes.length : { __error: 'recording_not_found' };
    },
    set_draft_session: (a) => {
      const f = fail('set_draft_session');
      if (f) return f;
      const d = byFamily(a.path);
      if (!d) return { __error: 'draft_family_missing' };
      if (d.session_id && (d.session_id !== a.sessionId || d.session_therapist_id !== a.therapistId)) return { __error: 'draft_session_conflict' };
      if (!d.session_id) Object.assign(d, { session_id: a.sessionId, session_therapist_id: a.therapistId, session_bound_at_ms: now() });
      return null;
    },
    unbind_draft_session: (a) => {
      const d = byFamily(a.path);
      if (!d) return { __error: 'draft_family_missing' };
      Object.assign(d, { session_id: null, session_therapist_id: null, session_bound_at_ms: null, client: null, uploaded_at_ms: null, server_status: null, server_failure_code: null });
      return null;
    },
    mark_draft_uploaded: (a) => {
      const d = byFamily(a.path);
      if (!d) return { __error: 'draft_family_missing' };
      if (d.uploaded_at_ms === null) d.uploaded_at_ms = now();
      return null;
    },
    set_draft_server_status: (a) => {
      const d = drafts.find((x) => x.id === a.id);
      if (!d) return { __error: 'draft_not_found' };
      Object.assign(d, { server_status: a.status, server_failure_code: a.failureCode });
      return null;
    },
    set_draft_client: (a) => {
      const d = drafts.find((x) => x.id === a.id);
      if (!d) return { __error: 'draft_not_found' };
      d.client = a.client;
      return null;
    },
    cleanup_recording: (a) => {
      const f = familyOf(a.path);
      for (let i = drafts.length - 1; i >= 0; i--) if (familyOf(drafts[i].path) === f) drafts.splice(i, 1);
      files.delete(a.path);
      return null;
    },
    upload_recording: async (a) => {
      const f = fail('upload_recording');
      if (f) return f;
      if (inFlight.has(a.path)) return { __error: 'upload_in_flight' };
      inFlight.add(a.path);
      try {
        return await tusUpload(a);
      } catch (e) {
        return { __error: `upload_client_failed: ${e && e.message ? e.message : e}` };
      } finally {
        inFlight.delete(a.path);
      }
    },
    cancel_recording_upload: () => false,
    persist_imported_audio_begin: (a) => {
      if (!['mp3', 'wav', 'm4a'].includes(a.ext)) return { __error: 'unsupported_ext' };
      const handle = `${now()}${String(importing.size).padStart(6, '0')}.${a.ext}`;
      importing.set(handle, []);
      return handle;
    },
    persist_imported_audio_chunk: (body, headers) => {
      if (!(body instanceof Uint8Array) && !(body instanceof ArrayBuffer)) return { __error: 'expected_raw_body' };
      const handle = headers && headers['x-handle'];
      if (!handle) return { __error: 'missing_import_handle' };
      const parts = importing.get(handle);
      if (!parts) return { __error: 'bad_import_handle' };
      parts.push(new Uint8Array(body));
      return null;
    },
    persist_imported_audio_finish: (a) => {
      const parts = importing.get(a.handle);
      if (!parts) return { __error: 'bad_import_handle' };
      const bound = drafts.find((d) => d.session_id === a.sessionId && d.session_therapist_id === a.therapistId);
      if (bound) return bound.path;
      importing.delete(a.handle);
      const bytes = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      const ext = String(a.handle).split('.').pop();
      // Named as the program names an imported recording, so its family finds the draft.
      const path = `/rec/recording-${String(a.handle).split('.')[0]}.${ext}`;
      imported.set(path, bytes);
      const t = now();
      drafts.push({
        id: `draft-${t}-1`, path, created_at_ms: t, size_bytes: bytes.length, duration_s: null, recorded_duration_s: null,
        client: a.client, status: 'ready', notes: [], title: null, methodology_id: null, session_id: a.sessionId,
        session_therapist_id: a.therapistId, session_bound_at_ms: t, uploaded_at_ms: null, quality_flags: null,
        quality_reported: false, server_status: null, server_failure_code: null,
      });
      return path;
    },
    persist_imported_audio_abort: (a) => {
      importing.delete(a.handle);
      return null;
    },
    start_recording: (a) => {
      if (program.recordingPath) return { __error: 'already_recording' };
      const at = now();
      const path = `/rec/recording-${at}.wav`;
      program.recordingPath = path;
      program.client = a.client || null;
      program.clock = { startedAtMs: at, paused: false, pausedAtMs: null, pausedTotalMs: 0 };
      program.generation += 1;
      drafts.push({
        id: `draft-${at}-1`, path, created_at_ms: at, size_bytes: null, duration_s: null, recorded_duration_s: null,
        client: program.client, status: 'recording', notes: [], title: null, methodology_id: null, session_id: null,
        session_therapist_id: null, session_bound_at_ms: null, uploaded_at_ms: null, quality_flags: null,
        quality_reported: false, server_status: null, server_failure_code: null,
      });
      setFlow({ phase: 'live', family: `recording-${at}` });
      emit('vantor-recording-client', program.client);
      emit('vantor-capture-event', `STATUS recording ${at}`);
      return path;
    },
    pause_recording: () => {
      if (program.clock && !program.clock.paused) {
        Object.assign(program.clock, { paused: true, pausedAtMs: now() });
        emit('vantor-capture-event', 'STATUS paused');
      }
      return null;
    },
    resume_recording: () => {
      if (program.clock && program.clock.paused) {
        program.clock.pausedTotalMs += now() - program.clock.pausedAtMs;
        Object.assign(program.clock, { paused: false, pausedAtMs: null });
        emit('vantor-capture-event', 'STATUS resumed');
      }
      return null;
    },
    stop_recording: () => {
      const path = program.recordingPath;
      if (!path) return null;
      program.recordingPath = null;
      program.clock = null;
      const d = byFamily(path);
      const final = path.replace(/\.wav$/, '.flac');
      const bytes = Uint8Array.from(opts.audio || [1, 2, 3]);
      Object.assign(d, { status: 'processing' });
      setFlow({ phase: 'saving' });
      emit('vantor-capture-event', `STATUS processing ${path}`);
      // The post-pass finishes a moment later.
      setTimeout(() => {
        load();
        const dd = byFamily(path);
        files.set(final, bytes);
        Object.assign(dd, { path: final, status: 'ready', size_bytes: bytes.length, duration_s: opts.durationS || 1200, recorded_duration_s: opts.durationS || 1200 });
        save();
        emit('vantor-capture-event', `STATUS stopped ${final}`);
      }, 50);
      return null;
    },
    recording_clock: () => program.clock,
    get_recording_client: () => program.client,
    set_recording_client: (a) => {
      program.client = a.client || null;
      emit('vantor-recording-client', program.client);
      return null;
    },
    widget_generation: () => program.generation,
    after_stop_get: () => flowState(),
    log_recording_recovery: (a) => {
      calls.push({ log: a.message });
      return null;
    },
    after_stop_report: (a) => {
      calls.push({ report: a.report, generation: a.generation });
      const r = a.report || {};
      if (typeof a.generation === 'number' && a.generation !== program.generation) return null;
      if (r.type === 'upload' && r.family === flowState().family) {
        const phase = { saved: 'saved', failed: 'failed', attention: 'attention', cancelled: 'hidden', offline: 'waiting', signedOut: 'waiting', resumed: 'saving' }[r.outcome];
        if (phase) setFlow({ phase, wait: r.outcome === 'offline' || r.outcome === 'signedOut' ? r.outcome : null });
      }
      return null;
    },
  };

  // Windows share the state: each call reads it and writes it back at once, so no window writes an
  // old copy over another's change (the upload, the one asynchronous command, changes nothing).
  // A page sees another page's storage writes late, so reads never write back: a reading window
  // would put its stale copy over the change it has not seen yet.
  const READS = new Set(['list_drafts', 'recording_file_size', 'recording_clock', 'get_recording_client', 'widget_generation', 'after_stop_get', 'cancel_recording_upload']);
  const wrapped = {};
  for (const [name, fn] of Object.entries(commands)) {
    wrapped[name] = (a, headers) => {
      load();
      held = [];
      let out;
      try {
        out = fn(a || {}, headers);
        if (!READS.has(name) && !(out && typeof out.then === 'function')) save();
      } finally {
        const events = held;
        held = null;
        for (const [e, p] of events) emitNow(e, p);
      }
      return out;
    };
  }

  return {
    commands: wrapped,
    drafts,
    files,
    calls,
    /** Files persisted by the import commands, by path. */
    imported,
    /** The next `times` calls of cmd fail with code. */
    failNext(cmd, code, times = 1) {
      failNext.set(cmd, { code, times });
    },
    /** A change another window shared; older copies than this one are ignored. */
    receiveState(state) {
      if (state && newer(state.version, version)) apply(state);
    },
    addDraft(draft, bytes) {
      drafts.push(draft);
      if (bytes) files.set(draft.path, bytes);
    },
  };
}
