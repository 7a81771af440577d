// The program's drafts and upload commands over an in-memory drafts list and file table, for tests.
// upload_recording performs a real tus 1.0.0 upload with fetch, as the program does with its own client.

const b64 = (s) => {
  const bytes = new TextEncoder().encode(String(s));
  let bin = '';
  for (const b of bytes) bin += String.fromCharCode(b);
  return globalThis.btoa(bin);
};

/**
 * @param {object} options
 * @param {() => number} [options.now]
 * @param {(event: string, payload: unknown) => void} [options.emit]
 */
export function createFakeRecordingProgram(options) {
  const opts = options || {};
  const now = opts.now || (() => Date.now());
  const emit = opts.emit || (() => undefined);
  const drafts = [];
  const files = new Map();
  const calls = [];
  const failNext = new Map();
  const inFlight = new Set();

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
    const bytes = files.get(a.path);
    if (!bytes) return { __error: 'recording_not_found' };
    if (bytes.length === 0) return { __error: 'upload_empty_file' };
    const meta = `bucketName ${b64(a.bucket)},objectName ${b64(a.object)},contentType ${b64(a.contentType)}`;
    const auth = { Authorization: `Bearer ${a.token}`, 'Tus-Resumable': '1.0.0' };
    emit('vantor-upload-progress', { path: a.path, percent: 0 });
    const created = await fetch(a.endpoint, {
      method: 'POST',
      headers: { ...auth, 'Upload-Length': String(bytes.length), 'Upload-Metadata': meta, 'x-upsert': 'true' },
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
      const bytes = files.get(a.path);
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
    log_recording_recovery: (a) => {
      calls.push({ log: a.message });
      return null;
    },
    after_stop_report: (a) => {
      calls.push({ report: a.report, generation: a.generation });
      return null;
    },
  };

  return {
    commands,
    drafts,
    files,
    calls,
    /** The next `times` calls of cmd fail with code. */
    failNext(cmd, code, times = 1) {
      failNext.set(cmd, { code, times });
    },
    addDraft(draft, bytes) {
      drafts.push(draft);
      if (bytes) files.set(draft.path, bytes);
    },
  };
}
