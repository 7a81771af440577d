// A loopback stand-in for the cloud service: the subset of its HTTP API the front end uses. For tests
// everything lives in memory (tus uploads in a temp folder) and ends with the server; given a data
// folder it is the local cloud of `bash scripts/run`, which keeps its data there between runs.
import http from 'node:http';
import { createHash, randomBytes, randomUUID } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { Server as TusServer } from '@tus/server';
import { FileStore } from '@tus/file-store';
import { FAKE_ANON_KEY } from './anonKey.mjs';
import { signJwt, verifyJwt } from './jwt.mjs';
import { attachRealtime } from './realtime.mjs';
import { Tables, TableError } from './tables.mjs';
import { SCHEMA, VIEWS, seedInto } from './seed.mjs';
import { openStore } from './store.mjs';
import { flacSeconds, standInResults } from './standIn.mjs';
import { clientPageFunctions } from './clientPage.mjs';
import { sessionFunctions } from './sessionFunctions.mjs';
import { adminFunctions } from './adminFunctions.mjs';
import { siteDraftFunctions } from './siteDraft.mjs';
import { colleagueSiteFunctions } from './colleagueSite.mjs';
import { askFunctions, EVENT_STREAM, writeEventStream } from './askFunctions.mjs';
import { insightsRpcs } from './insightsRpcs.mjs';
import { referralRpcs } from './referralRpcs.mjs';
import { siteStatsRpcs } from './siteStats.mjs';

export { FAKE_ANON_KEY };

const ACCESS_TTL_S = 3600;
const MAGIC_WINDOW_MS = 3_600_000;
const MAGIC_PER_WINDOW = 5;
const PROCESS_STEP_MS = 2000;

const CORS = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Methods': 'GET,POST,PUT,PATCH,DELETE,HEAD,OPTIONS',
  'Access-Control-Allow-Headers':
    'authorization,apikey,content-type,x-client-info,prefer,range,accept,accept-profile,content-profile,x-upsert,' +
    'x-region,x-supabase-api-version,tus-resumable,upload-length,upload-metadata,upload-offset,upload-defer-length,' +
    'upload-concat,x-http-method-override,cache-control',
  'Access-Control-Expose-Headers': 'accept-ranges,content-range,location,upload-offset,upload-length,tus-resumable,upload-metadata,x-supabase-api-version',
  'Access-Control-Max-Age': '600',
};

function send(res, status, body, headers = {}) {
  const isBuf = Buffer.isBuffer(body);
  const payload = body === undefined || body === null ? '' : isBuf ? body : JSON.stringify(body);
  res.writeHead(status, {
    ...CORS,
    ...(isBuf ? {} : { 'Content-Type': 'application/json' }),
    ...headers,
  });
  res.end(payload);
}

/** A stored object, or the byte range asked for (audio elements read recordings in ranges). */
function sendObject(req, res, obj) {
  const size = obj.bytes.length;
  const m = /^bytes=(\d*)-(\d*)$/.exec(String(req.headers.range ?? ''));
  if (!m || (m[1] === '' && m[2] === '')) return send(res, 200, obj.bytes, { 'Content-Type': obj.contentType, 'Accept-Ranges': 'bytes' });
  const start = m[1] === '' ? Math.max(0, size - Number(m[2])) : Number(m[1]);
  const end = m[1] === '' || m[2] === '' ? size - 1 : Math.min(Number(m[2]), size - 1);
  if (start >= size || start > end) return send(res, 416, Buffer.alloc(0), { 'Content-Range': `bytes */${size}` });
  return send(res, 206, obj.bytes.subarray(start, end + 1), {
    'Content-Type': obj.contentType,
    'Accept-Ranges': 'bytes',
    'Content-Range': `bytes ${start}-${end}/${size}`,
  });
}

async function readBody(req) {
  const chunks = [];
  for await (const c of req) chunks.push(c);
  return Buffer.concat(chunks);
}

async function readJson(req) {
  const raw = await readBody(req);
  if (raw.length === 0) return {};
  try {
    return JSON.parse(raw.toString('utf8'));
  } catch {
    return null;
  }
}

/** A function's JSON body, or a multipart form's fields with each file as {name, type, size, head (first 4 bytes in hex)}. */
async function readFunctionBody(req) {
  const type = String(req.headers['content-type'] ?? '');
  if (!type.startsWith('multipart/form-data')) return readJson(req);
  const raw = await readBody(req);
  try {
    const form = await new Request('http://local/', { method: 'POST', headers: { 'content-type': type }, body: raw }).formData();
    const out = {};
    for (const [k, v] of form) out[k] = typeof v === 'string' ? v : { name: v.name, type: v.type, size: v.size, head: Buffer.from(await v.slice(0, 4).arrayBuffer()).toString('hex') };
    return out;
  } catch {
    return null;
  }
}

/** The bytes of an upload: a raw body, or the file part of a multipart form. */
async function uploadedObject(req) {
  const type = String(req.headers['content-type'] ?? 'application/octet-stream');
  const raw = await readBody(req);
  if (!type.startsWith('multipart/form-data')) return { bytes: raw, contentType: type };
  const form = await new Request('http://local/', { method: 'POST', headers: { 'content-type': type }, body: raw }).formData();
  for (const [, v] of form) {
    if (typeof v !== 'string') return { bytes: Buffer.from(await v.arrayBuffer()), contentType: v.type || 'application/octet-stream' };
  }
  return { bytes: Buffer.alloc(0), contentType: 'application/octet-stream' };
}

const b64urlSha256 = (s) => createHash('sha256').update(s).digest('base64url');
const token = (n = 24) => randomBytes(n).toString('base64url');

/**
 * @typedef {object} FakeCloudOptions
 * @property {number} [port] 0 or absent: any free port
 * @property {string} [secret] the token signing secret of an in-memory cloud
 * @property {boolean} [seed] the demo account and its data (default true; never with a dataDir)
 * @property {string} [dataDir] keep everything in this folder and start from what it holds: the local cloud
 * @property {(mail: {kind: string, email: string, link: string}) => void} [onMail] each e-mail the service would send
 * @property {boolean} [controls] the test controls under /__fake/ (default true)
 * @property {boolean} [processUploads] a finalized upload moves on to "ready" with a stand-in note and transcript
 * @property {number} [processStepMs] the time each step of that takes (default 2 s)
 * @property {(line: string) => void} [warn] where warnings go (default stderr)
 */

/** @param {FakeCloudOptions} [options] */
export async function startFakeCloud(options = {}) {
  const warn = options.warn ?? ((line) => console.warn(line));
  const store = options.dataDir ? openStore(options.dataDir, Object.keys(SCHEMA), warn) : null;
  const secret = store?.secret ?? options.secret ?? 'fake-cloud-jwt-secret-with-at-least-32-chars';
  const users = new Map(); // id -> user
  const byEmail = new Map();
  const refresh = new Map(); // refresh token -> {userId, sessionId}
  const sessions = new Map(); // sessionId -> userId
  const magic = new Map(); // token_hash -> {userId, expires, used, kind, email?}
  const codes = new Map(); // auth code -> {userId, challenge, method, expires}
  const outbox = [];
  const calls = [];
  const storage = store?.objects ?? new Map(); // "bucket/path" -> {bytes, contentType, owner}
  const failures = new Map(); // function name -> {status, body, times}
  // Streamed functions whose next answers stop after their steps and stay open: an answer in progress.
  const holds = new Map(); // function name -> times left
  const hold = (name, times = 1) => void holds.set(name, times);
  const magicRequests = new Map(); // e-mail -> times of its recent link requests
  // Rows of the local cloud get the service's kind of id (session links only take UUIDs).
  const tables = new Tables(SCHEMA, store ? { newId: () => randomUUID() } : {});
  const tusDir = store?.uploadsDir ?? mkdtempSync(path.join(tmpdir(), 'vantor-fake-tus-'));
  let now = () => Date.now();
  let port = 0;
  const publicUrl = () => `http://127.0.0.1:${port}`;

  if (store) {
    for (const u of store.auth.users) {
      if (!u || typeof u.id !== 'string' || typeof u.email !== 'string') continue;
      users.set(u.id, u);
      byEmail.set(u.email, u.id);
    }
    const restore = (map, pairs) => {
      for (const p of pairs) if (Array.isArray(p) && p.length === 2 && typeof p[0] === 'string') map.set(p[0], p[1]);
    };
    restore(refresh, store.auth.refresh);
    restore(sessions, store.auth.sessions);
    restore(magic, store.auth.magic);
    restore(codes, store.auth.codes);
    for (const [name, rows] of Object.entries(store.tables)) tables.rows.set(name, rows);
  }

  /** Writes what changed to the local cloud's folder; nothing for an in-memory cloud. */
  const persist = () => {
    if (!store) return;
    const t = now();
    for (const [k, m] of magic) if (m.expires < t) magic.delete(k);
    for (const [k, c] of codes) if (c.expires < t) codes.delete(k);
    store.save({
      auth: {
        users: [...users.values()],
        refresh: [...refresh],
        sessions: [...sessions],
        magic: [...magic],
        codes: [...codes],
      },
      tables: Object.fromEntries(Object.keys(SCHEMA).map((name) => [name, tables.table(name)])),
    });
  };

  const makeUser = (email, meta = {}) => {
    const e = email.toLowerCase();
    if (byEmail.has(e)) return users.get(byEmail.get(e));
    const u = {
      id: randomUUID(),
      aud: 'authenticated',
      role: 'authenticated',
      email: e,
      email_confirmed_at: new Date().toISOString(),
      app_metadata: { provider: 'email', providers: ['email'] },
      user_metadata: meta,
      created_at: new Date().toISOString(),
      updated_at: new Date().toISOString(),
    };
    users.set(u.id, u);
    byEmail.set(e, u.id);
    return u;
  };

  const issueSession = (user, sessionId = randomUUID()) => {
    const iat = Math.floor(now() / 1000);
    const access = signJwt(
      { sub: user.id, email: user.email, role: 'authenticated', aud: 'authenticated', iat, exp: iat + ACCESS_TTL_S, session_id: sessionId },
      secret,
    );
    const rt = token(18);
    refresh.set(rt, { userId: user.id, sessionId });
    sessions.set(sessionId, user.id);
    return {
      access_token: access,
      token_type: 'bearer',
      expires_in: ACCESS_TTL_S,
      expires_at: iat + ACCESS_TTL_S,
      refresh_token: rt,
      user,
    };
  };

  /** The signed-in user of a request, or null for the anonymous key. */
  const tokenUser = (tok) => {
    const claims = verifyJwt(tok, secret, Math.floor(now() / 1000));
    if (!claims || !claims.sub || !sessions.has(claims.session_id)) return null;
    return users.get(claims.sub) ?? null;
  };
  const authUser = (req) => {
    const h = req.headers.authorization ?? '';
    const m = /^Bearer (.+)$/i.exec(h);
    return m ? tokenUser(m[1]) : null;
  };
  const apiKeyOk = (req) => req.headers.apikey === FAKE_ANON_KEY || !!authUser(req) || (req.headers.authorization ?? '') === `Bearer ${FAKE_ANON_KEY}`;

  const createMagic = (user, extra = {}) => {
    const hash = token(20);
    magic.set(hash, { userId: user.id, expires: now() + 15 * 60_000, used: false, ...extra });
    return hash;
  };

  /**
   * The user of an unspent, unexpired link of this kind ("sign_in" or "email_change"), now spent; a
   * change of address takes effect here. Null for any other link.
   */
  const spendLink = (hash, kind) => {
    const m = typeof hash === 'string' ? magic.get(hash) : undefined;
    if (!m || m.used || m.expires < now() || (m.kind ?? 'sign_in') !== kind) return null;
    const user = users.get(m.userId);
    if (!user) return null;
    if (kind === 'email_change') {
      const holder = byEmail.get(m.email);
      if (holder && holder !== user.id) return null;
      byEmail.delete(user.email);
      byEmail.set(m.email, user.id);
      user.email = m.email;
      delete user.new_email;
      user.updated_at = new Date(now()).toISOString();
    }
    m.used = true;
    return user;
  };

  /** What the service would e-mail: kept for tests, handed to onMail, the newest sign-in link kept on disk. */
  const mail = (m) => {
    outbox.push({ ...m, at: now() });
    if (store && m.kind !== 'email_change') store.keepSignInLink(m.link);
    options.onMail?.({ kind: m.kind, email: m.email, link: m.link });
  };

  // Like the service's allow-list: the local cloud sends sign-in links back to the program only.
  const allowedRedirect = (asked) => {
    const fallback = 'vantor://auth/callback';
    if (typeof asked !== 'string' || !asked) return fallback;
    if (store && !asked.startsWith('vantor://')) return fallback;
    try {
      return new URL(asked).toString();
    } catch {
      return fallback;
    }
  };

  // --- auth -------------------------------------------------------------------------------------
  async function auth(req, res, url) {
    const route = url.pathname.replace(/^\/auth\/v1/, '');
    if (route === '/token' && req.method === 'POST') {
      const grant = url.searchParams.get('grant_type');
      const body = (await readJson(req)) ?? {};
      if (grant === 'refresh_token') {
        const r = refresh.get(body.refresh_token);
        if (!r) return send(res, 400, { code: 400, error_code: 'refresh_token_not_found', msg: 'Invalid Refresh Token: Refresh Token Not Found' });
        refresh.delete(body.refresh_token);
        return send(res, 200, issueSession(users.get(r.userId), r.sessionId));
      }
      if (grant === 'pkce') {
        const c = codes.get(body.auth_code);
        if (!c || c.expires < now()) return send(res, 400, { code: 400, error_code: 'flow_state_not_found', msg: 'invalid flow state, no valid flow state found' });
        const ok = c.method === 'plain' ? body.code_verifier === c.challenge : b64urlSha256(body.code_verifier ?? '') === c.challenge;
        if (!ok) return send(res, 400, { code: 400, error_code: 'bad_code_verifier', msg: 'code challenge does not match previously saved code verifier' });
        codes.delete(body.auth_code);
        return send(res, 200, issueSession(users.get(c.userId)));
      }
      if (grant === 'password') {
        const u = users.get(byEmail.get(String(body.email ?? '').toLowerCase()));
        if (!u || u.password !== body.password) return send(res, 400, { code: 400, error_code: 'invalid_credentials', msg: 'Invalid login credentials' });
        return send(res, 200, issueSession(u));
      }
      return send(res, 400, { code: 400, error_code: 'unsupported_grant_type', msg: 'unsupported grant type' });
    }
    if (route === '/verify' && req.method === 'POST') {
      const body = (await readJson(req)) ?? {};
      const user = spendLink(body.token_hash, body.type === 'email_change' ? 'email_change' : 'sign_in');
      if (!user) return send(res, 403, { code: 403, error_code: 'otp_expired', msg: 'Email link is invalid or has expired' });
      return send(res, 200, issueSession(user));
    }
    // The confirmation link of a change of address, opened in a browser: the change is made here
    // and the browser is sent on to the program.
    if (route === '/verify' && req.method === 'GET') {
      const back = new URL(allowedRedirect(url.searchParams.get('redirect_to')));
      const user = url.searchParams.get('type') === 'email_change' ? spendLink(url.searchParams.get('token'), 'email_change') : null;
      if (!user) back.hash = new URLSearchParams({ error: 'access_denied', error_code: 'otp_expired', error_description: 'Email link is invalid or has expired' }).toString();
      res.writeHead(303, { ...CORS, Location: back.toString() });
      return res.end();
    }
    if (route === '/otp' && req.method === 'POST') {
      const body = (await readJson(req)) ?? {};
      const user = makeUser(String(body.email ?? ''));
      const hash = createMagic(user);
      const link = new URL(allowedRedirect(url.searchParams.get('redirect_to')));
      link.searchParams.set('token_hash', hash);
      link.searchParams.set('type', 'email');
      mail({ email: user.email, tokenHash: hash, link: link.toString(), kind: 'otp' });
      return send(res, 200, {});
    }
    if (route === '/user' && req.method === 'PUT') {
      const u = authUser(req);
      if (!u) return send(res, 401, { code: 401, error_code: 'bad_jwt', msg: 'invalid JWT' });
      const body = (await readJson(req)) ?? {};
      if (body.data && typeof body.data === 'object' && !Array.isArray(body.data)) u.user_metadata = { ...u.user_metadata, ...body.data };
      if (typeof body.email === 'string') {
        const email = body.email.trim().toLowerCase();
        if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) {
          return send(res, 400, { code: 400, error_code: 'validation_failed', msg: 'Unable to validate email address: invalid format' });
        }
        const holder = byEmail.get(email);
        if (holder && holder !== u.id) {
          return send(res, 422, { code: 422, error_code: 'email_exists', msg: 'A user with this email address has already been registered' });
        }
        if (email !== u.email) {
          u.new_email = email;
          const hash = createMagic(u, { kind: 'email_change', email });
          const link = new URL(`${publicUrl()}/auth/v1/verify`);
          link.searchParams.set('token', hash);
          link.searchParams.set('type', 'email_change');
          link.searchParams.set('redirect_to', allowedRedirect(url.searchParams.get('redirect_to')));
          mail({ email, tokenHash: hash, link: link.toString(), kind: 'email_change' });
        }
      }
      u.updated_at = new Date(now()).toISOString();
      return send(res, 200, u);
    }
    if (route === '/authorize' && req.method === 'GET' && store) {
      // The tests' provider account signs in without any check; on a computer anyone could use it,
      // so the local cloud signs in by e-mail link only. This page shows in the browser.
      res.writeHead(400, { ...CORS, 'Content-Type': 'text/plain; charset=utf-8' });
      return res.end('The local cloud of Vantor signs in with e-mail links only: choose "Continue with Email" in Vantor.\n');
    }
    if (route === '/authorize' && req.method === 'GET') {
      // Providers are not reachable here: a seeded provider account signs in at once.
      const provider = url.searchParams.get('provider') ?? 'google';
      const user = makeUser(`${provider}.user@fake.test`);
      const code = token(16);
      codes.set(code, {
        userId: user.id,
        challenge: url.searchParams.get('code_challenge'),
        method: url.searchParams.get('code_challenge_method') === 'plain' ? 'plain' : 's256',
        expires: now() + 5 * 60_000,
      });
      const back = new URL(url.searchParams.get('redirect_to') ?? 'vantor://auth/callback');
      back.searchParams.set('code', code);
      res.writeHead(302, { ...CORS, Location: back.toString() });
      return res.end();
    }
    if (route === '/user' && req.method === 'GET') {
      const u = authUser(req);
      return u ? send(res, 200, u) : send(res, 401, { code: 401, error_code: 'bad_jwt', msg: 'invalid JWT' });
    }
    if (route === '/logout' && req.method === 'POST') {
      const h = /^Bearer (.+)$/i.exec(req.headers.authorization ?? '');
      const claims = h ? verifyJwt(h[1], secret, Math.floor(now() / 1000)) : null;
      if (!claims) return send(res, 401, { code: 401, error_code: 'bad_jwt', msg: 'invalid JWT' });
      const scope = url.searchParams.get('scope') ?? 'global';
      for (const [rt, r] of refresh) {
        if (r.userId === claims.sub && (scope === 'global' || r.sessionId === claims.session_id)) refresh.delete(rt);
      }
      for (const [sid, uid] of sessions) {
        if (uid === claims.sub && (scope === 'global' || sid === claims.session_id)) sessions.delete(sid);
      }
      return send(res, 204, null);
    }
    if (route === '/settings') return send(res, 200, { external: { email: true, google: !store, apple: !store } });
    return send(res, 404, { code: 404, msg: 'not found' });
  }

  // --- server functions -------------------------------------------------------------------------
  const clientPage = clientPageFunctions({ tables, storage, now: () => now(), keep: () => keep(), fileStepMs: options.fileStepMs });
  const { finalizeClientFile: _f, routeClientFile: _r, ...clientPageNamed } = clientPage;
  void _f;
  void _r;
  // The seed state is made further down; it is read at call time.
  const admin = adminFunctions({ admins: { has: (id) => seedState.admins.has(id) }, now: () => now() });
  const functions = {
    ...clientPageNamed,
    ...admin.functions,
    ...siteDraftFunctions({ drafts: () => seedState.wizardDrafts }),
    ...colleagueSiteFunctions({ tables, now: () => now() }),
    async send_magic_link(body) {
      const email = String(body.email ?? '').trim().toLowerCase();
      if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) return [400, { error: 'invalid_email', message: 'Invalid email.' }];
      const recent = (magicRequests.get(email) ?? []).filter((at) => now() - at < MAGIC_WINDOW_MS);
      recent.push(now());
      magicRequests.set(email, recent);
      if (recent.length > MAGIC_PER_WINDOW) return [429, { error: 'rate_limited', message: 'Too many requests.' }];
      const user = makeUser(email);
      const hash = createMagic(user);
      const link = new URL(allowedRedirect(body.redirectTo));
      link.searchParams.set('token_hash', hash);
      link.searchParams.set('type', 'email');
      mail({ email, tokenHash: hash, link: link.toString(), locale: body.locale ?? null, kind: 'magic_link' });
      return [200, { ok: true }];
    },
    async client_test(body) {
      const t = seedState.testSignins.get(body.token);
      if (!t) return [200, { state: 'not_found' }];
      if (t.hasAccount) return [200, { state: 'account' }];
      if (body.peek) return [200, { state: 'ok', email: t.email }];
      const user = makeUser(t.email);
      return [200, { state: 'ok', tokenHash: createMagic(user) }];
    },
    async site_draft_claim(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const d = seedState.siteDrafts.get(body.token);
      if (!d) return [200, { state: 'not_found' }];
      if (d.needsConfirm && !body.confirm) return [200, { state: 'confirm' }];
      seedState.siteDrafts.delete(body.token);
      return [200, { state: 'ok' }];
    },
    // Recording sessions: created early, filled by a tus upload, then finalized.
    async create_session(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const key = typeof body.idempotency_key === 'string' && body.idempotency_key ? body.idempotency_key : null;
      const mine = tables.visible('sessions', user.id);
      const prior = key ? mine.find((r) => r.idempotency_key === key) : null;
      const row = prior ?? tables.insert('sessions', user.id, {
        therapist_id: user.id,
        client_id: body.client_id ?? null,
        session_date: body.session_date ?? null,
        status: 'uploading',
        capture_source: body.capture_source ?? null,
        source_kind: body.source_kind ?? null,
        audio_mime_type: body.audio_mime_type ?? null,
        audio_file_size: body.audio_file_size ?? null,
        idempotency_key: key,
        is_demo: false,
        note_status: null,
        updated_at: new Date(now()).toISOString(),
        upload_finalized_at: null,
        failure_code: null,
        audio_deleted_at: null,
        title: null,
        methodology_id: null,
      }, new URLSearchParams())[0];
      if (!row.telemetry_session_id) row.telemetry_session_id = `tel-${row.id}`;
      return [200, {
        session_id: row.id,
        telemetry_session_id: `tel-${row.id}`,
        audio_bucket: 'audio',
        audio_path: `${user.id}/${row.id}/audio`,
        tus_upload_url: `${seedState.tusBase ?? publicUrl()}/storage/v1/upload/resumable`,
        tus_metadata: { contentType: body.audio_mime_type ?? 'audio/flac' },
        replayed: !!prior,
      }];
    },
    async finalize_upload(body, user) {
      if (body.client_file_id) return clientPage.finalizeClientFile(body, user);
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const row = tables.visible('sessions', user.id).find((r) => r.id === body.session_id);
      if (!row) return [404, { error: 'session_not_found', message: 'No such session.' }];
      if (!storage.has(`audio/${user.id}/${row.id}/audio`)) return [409, { error: 'upload_missing', message: 'The audio has not arrived.' }];
      // Finalizing again (a retry, the reconciliation sweep) must not start the session over.
      if (row.upload_finalized_at && row.status !== 'uploading') return [200, { ok: true }];
      const at = new Date(now()).toISOString();
      tables.edit('sessions', row, { status: 'ready_for_transcription', upload_finalized_at: at, updated_at: at });
      scheduleProcessing(row);
      return [200, { ok: true }];
    },
    async source_processing_router(body, user) {
      if (body.client_file_id) return clientPage.routeClientFile(body, user);
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const row = tables.visible('sessions', user.id).find((r) => r.id === body.session_id);
      return row ? [200, { ok: true }] : [404, { error: 'session_not_found', message: 'No such session.' }];
    },
    async retry_session_processing(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const row = tables.visible('sessions', user.id).find((r) => r.id === body.session_id);
      if (!row) return [404, { error: 'session_not_found', message: 'No such session.' }];
      if (body.allow_upload_reopen) tables.edit('sessions', row, { status: 'uploading', failure_code: null, updated_at: new Date(now()).toISOString() });
      return [200, { ok: true }];
    },
    async delete_client(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const id = String(body.client_id ?? '');
      const busy = tables.visible('sessions', user.id).some((r) => r.client_id === id && ['uploading', 'ready_for_transcription', 'transcribing'].includes(r.status));
      if (busy) return [409, { error: 'client_has_processing_sessions', message: 'The client has sessions in processing.' }];
      const q = new URLSearchParams({ id: `eq.${id}` });
      if (tables.remove('clients', user.id, q).length === 0) return [404, { error: 'not_found', message: 'No such client.' }];
      tables.remove('client_contacts', user.id, new URLSearchParams({ client_id: `eq.${id}` }));
      for (const r of tables.visible('sessions', user.id).filter((r) => r.client_id === id)) tables.remove('sessions', user.id, new URLSearchParams({ id: `eq.${r.id}` }));
      return [200, { ok: true }];
    },
    // The account goes with everything it owned; its sessions stop working.
    async delete_account(_body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      for (const table of ['client_contacts', 'sessions', 'clients', 'appointments', 'therapist_profiles']) tables.remove(table, user.id, new URLSearchParams());
      users.delete(user.id);
      byEmail.delete(user.email);
      for (const [sid, uid] of sessions) if (uid === user.id) sessions.delete(sid);
      for (const [token, r] of refresh) if (r.userId === user.id) refresh.delete(token);
      return [200, { ok: true }];
    },
    async delete_session(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      tables.remove('sessions', user.id, new URLSearchParams({ id: `eq.${body.session_id}` }));
      return [200, { ok: true }];
    },
    async vaxo_vocab(_body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      return [200, seedState.vocabPack];
    },
    async submit_feedback(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const answer = body.kind === 'ask_answer';
      if (answer && !seedState.feedbackAsks.some((a) => a.id === body.ask_id && a.userId === user.id)) return [404, { error: 'not_found', message: 'No such question.' }];
      if (typeof body.message !== 'string' || (!answer && body.message.trim() === '')) return [400, { error: 'empty_message', message: 'Empty message.' }];
      seedState.feedback.push({ userId: user.id, ...body });
      return [200, { ok: true }];
    },
    // Booking requests: confirming books the time as an appointment; declining keeps the answer.
    async booking_decision(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      const row = tables.visible('booking_requests', user.id).find((r) => r.id === body.requestId);
      if (!row) return [404, { error: 'not_found', message: 'No such request.' }];
      if (row.status !== 'pending') return [409, { error: 'already_decided', message: 'Answered already.' }];
      if (Date.parse(row.starts_at) < now()) return [409, { error: 'request_expired', message: 'Too late.' }];
      if (body.action === 'decline') {
        Object.assign(row, { status: 'declined', decline_reason: body.reason ?? null, suggested_slots: body.suggestedSlots ?? [] });
        return [200, { ok: true }];
      }
      if (body.action !== 'confirm') return [400, { error: 'bad_action', message: 'Unknown action.' }];
      const zone = row.therapist_time_zone || 'UTC';
      const parts = Object.fromEntries(
        new Intl.DateTimeFormat('en-US', { timeZone: zone, hourCycle: 'h23', year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' })
          .formatToParts(new Date(row.starts_at))
          .map((x) => [x.type, x.value]),
      );
      row.status = 'confirmed';
      tables.insert('appointments', user.id, {
        therapist_id: user.id, kind: 'appointment', client_id: null, client_name: row.client_name ?? '',
        date_key: `${parts.year}-${parts.month}-${parts.day}`, start_min: Number(parts.hour) * 60 + Number(parts.minute),
        duration_min: row.duration_min ?? 60, status: 'confirmed', mode: row.location ? 'offline' : 'online', location: row.location ?? null,
        video_link: null, price: null, recurrence: null, time_zone: zone, session_id: null, deleted_at: null,
      }, new URLSearchParams());
      return [200, { clientId: null, clientCreated: false, videoLink: null, meetingError: null }];
    },
    async meeting_hub(body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      if (body.action === 'status') {
        const off = { configured: false, connected: false, needsReconnect: false, externalEmail: null };
        return [200, { google: off, zoom: off }];
      }
      return [400, { code: 'provider_not_configured', error: 'provider_not_configured' }];
    },
    async attribution_claim(_body, user) {
      if (!user) return [401, { error: 'unauthorized', message: 'Sign in first.' }];
      return [200, { ok: true }];
    },
    ...sessionFunctions({ tables, now: () => now() }),
    ...askFunctions({ tables }),
  };

  async function fn(req, res, url) {
    const name = url.pathname.replace(/^\/functions\/v1\//, '');
    if (!apiKeyOk(req)) return send(res, 401, { error: 'unauthorized', message: 'Missing or bad key.' });
    const body = (await readFunctionBody(req)) ?? {};
    const user = authUser(req);
    calls.push({ kind: 'function', name, body, userId: user?.id ?? null });
    const fail = failures.get(name);
    if (fail && fail.times > 0) {
      fail.times -= 1;
      return send(res, fail.status, fail.body);
    }
    const f = functions[name];
    if (!f) return send(res, 404, { error: 'not_found', message: `No function ${name}.` });
    const [status, out] = await f(body, user);
    if (out && out[EVENT_STREAM]) {
      const held = (holds.get(name) ?? 0) > 0;
      if (held) holds.set(name, holds.get(name) - 1);
      return writeEventStream(res, CORS, held ? out[EVENT_STREAM].filter((e) => e.event === 'step') : out[EVENT_STREAM], { keepOpen: held });
    }
    return send(res, status, out);
  }

  // --- tables and remote procedures ------------------------------------------------------------
  const HANDOFF_CLAIM_MS = 120_000;
  const rpcs = {
    touch_app_presence: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      seedState.presence.push({ userId: user.id, ...args });
      return null;
    },
    check_username_available: (args) => {
      const name = String(args.p_username ?? '').toLowerCase();
      return !tables.table('therapist_usernames').some((r) => String(r.username).toLowerCase() === name);
    },
    client_feedback_link: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      let link = seedState.feedbackLinks.get(user.id);
      if (!link || args.p_action === 'rotate') link = { token: token(18), active: link?.active ?? true };
      if (args.p_action === 'enable') link = { ...link, active: true };
      if (args.p_action === 'disable') link = { ...link, active: false };
      seedState.feedbackLinks.set(user.id, link);
      return link;
    },
    // Product questions: a topic is settled once answered or muted; the rest may be asked.
    feedback_ask_topics: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const mine = seedState.feedbackAsks.filter((a) => a.userId === user.id);
      return (Array.isArray(args.p_topics) ? args.p_topics : []).map((topic) => {
        const settled = mine.some((a) => a.topic === topic && (a.outcome === 'opened' || a.outcome === 'muted'));
        return { topic, allowed: !settled, settled };
      });
    },
    claim_feedback_ask: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const row = { id: randomUUID(), userId: user.id, topic: String(args.p_topic), questionKey: String(args.p_question_key), appVersion: args.p_app_version ?? null, locale: args.p_locale ?? null, outcome: null, choice: null };
      seedState.feedbackAsks.push(row);
      return row.id;
    },
    close_feedback_ask: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const row = seedState.feedbackAsks.find((a) => a.id === args.p_id && a.userId === user.id);
      if (!row) throw new TableError(400, 'P0002', 'question not found');
      if (!['opened', 'muted', 'dismissed', 'ignored'].includes(args.p_outcome)) throw new TableError(400, '22023', 'bad outcome');
      Object.assign(row, { outcome: args.p_outcome, choice: args.p_choice ?? null });
      return null;
    },
    ...insightsRpcs({ tables, now: () => now() }),
    ...referralRpcs({ referrals: () => seedState.referrals }),
    ...siteStatsRpcs({ tables, now: () => now(), linkActive: (uid) => seedState.feedbackLinks.get(uid)?.active ?? true }),
    // Main window: manual client order, session content search, the example client.
    reorder_client: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const rows = tables.update('clients', user.id, { client_order_position: Number(args.p_client_order_position) }, new URLSearchParams({ id: `eq.${args.p_client_id}` }));
      if (rows.length === 0) throw new TableError(400, 'P0002', 'client not found');
      return null;
    },
    search_session_content: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const q = String(args.q ?? '').trim().toLowerCase();
      if (q.length < 2) return [];
      const sessions = new Map(tables.visible('sessions', user.id).map((r) => [r.id, r]));
      const clients = new Map(tables.visible('clients', user.id).map((r) => [r.id, r]));
      const out = [];
      const look = (source, rows) => {
        for (const r of rows) {
          const text = String(r.body ?? '');
          const at = text.toLowerCase().indexOf(q);
          const s = sessions.get(r.session_id);
          if (at < 0 || !s) continue;
          const snippet = text.slice(Math.max(0, at - 40), at + q.length + 40).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
          out.push({ session_id: s.id, client_id: s.client_id ?? null, client_name: clients.get(s.client_id)?.display_name ?? null, session_date: s.session_date ?? s.created_at ?? null, source, snippet });
        }
      };
      look('transcript', tables.visible('transcripts', user.id));
      look('note', tables.visible('notes', user.id));
      return out.slice(0, Number(args.max_results) || 12);
    },
    restore_demo: (_args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const have = tables.visible('clients', user.id).find((r) => r.is_demo && !r.archived_at);
      if (have) return have.id;
      const [row] = tables.insert('clients', user.id, { therapist_id: user.id, display_name: 'Velna', is_demo: true, archived_at: null, client_order_position: 0 }, new URLSearchParams());
      return row.id;
    },
    list_empty_note_candidates: (_args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      return [];
    },
    publish_therapist_contract: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const at = new Date(now()).toISOString();
      for (const r of tables.visible('therapist_contract_documents', user.id)) {
        if (r.id === args.p_document_id) r.published_at = at;
        else if (r.published_at && !r.archived_at) r.archived_at = at;
      }
      return null;
    },
    // Only the owner's own pending hand-off of the last two minutes can be claimed, once.
    claim_recording_handoff: (args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const row = tables
        .visible('recording_handoffs', user.id)
        .find((r) => r.id === args.p_handoff_id && r.status === 'pending' && now() - Date.parse(r.created_at) < HANDOFF_CLAIM_MS);
      if (!row) return [];
      row.status = 'claimed';
      const client = tables.visible('clients', user.id).find((c) => c.id === row.client_id);
      if (!client) return [];
      return [{ client_id: client.id, client_name: client.display_name ?? '', client_is_demo: client.is_demo === true }];
    },
    claim_client_test_links: (_args, user) => {
      if (!user) throw new TableError(401, '42501', 'permission denied');
      const waiting = seedState.clientTestLinks.get(user.email) ?? [];
      seedState.clientTestLinks.delete(user.email);
      const known = new Set(tables.visible('clients', user.id).map((c) => c.display_name));
      let created = 0;
      for (const name of new Set(waiting.map((w) => w.clientName))) {
        if (known.has(name)) continue;
        tables.insert('clients', user.id, { therapist_id: user.id, display_name: name, archived_at: null, is_demo: false, client_order_position: null }, new URLSearchParams());
        created += 1;
      }
      return [{ links_claimed: waiting.length, clients_created: created }];
    },
  };

  async function rest(req, res, url) {
    if (!apiKeyOk(req)) return send(res, 401, { message: 'No API key found in request' });
    const user = authUser(req);
    const uid = user?.id ?? null;
    const route = url.pathname.replace(/^\/rest\/v1\//, '');
    try {
      if (route.startsWith('rpc/')) {
        const name = route.slice(4);
        const args = req.method === 'GET' ? Object.fromEntries(url.searchParams) : ((await readJson(req)) ?? {});
        calls.push({ kind: 'rpc', name, args, userId: uid });
        const f = rpcs[name];
        if (!f) throw new TableError(404, 'PGRST202', `Could not find the function public.${name}`);
        const rpcFail = failures.get(`rpc:${name}`);
        if (rpcFail && rpcFail.times > 0) {
          rpcFail.times -= 1;
          return send(res, rpcFail.status, rpcFail.body);
        }
        return send(res, 200, f(args, user));
      }
      const named = decodeURIComponent(route);
      const table = VIEWS[named] ?? named;
      if (!SCHEMA[table]) throw new TableError(404, '42P01', `relation "public.${named}" does not exist`);
      if (VIEWS[named] && req.method !== 'GET' && req.method !== 'HEAD') throw new TableError(405, '42809', `cannot change view "${named}"`);
      const tableFail = failures.get(`table:${named}`);
      if (tableFail && tableFail.times > 0 && (!tableFail.method || tableFail.method === req.method)) {
        if (tableFail.skip > 0) tableFail.skip -= 1;
        else {
          tableFail.times -= 1;
          calls.push({ kind: 'table', table, method: req.method, userId: uid, query: url.searchParams.toString(), failed: true });
          return send(res, tableFail.status, tableFail.body);
        }
      }
      if (!uid && req.method !== 'GET') throw new TableError(401, '42501', 'permission denied');
      const params = url.searchParams;
      const prefer = String(req.headers.prefer ?? '');
      const wantsRows = prefer.includes('return=representation');
      let rows;
      let status = 200;
      if (req.method === 'GET' || req.method === 'HEAD') rows = tables.select(table, uid, params);
      else if (req.method === 'POST') {
        rows = tables.insert(table, uid, (await readJson(req)) ?? {}, params, prefer.includes('resolution=merge-duplicates') || (prefer.includes('resolution=ignore-duplicates') && 'ignore'));
        status = 201;
      } else if (req.method === 'PATCH') rows = tables.update(table, uid, (await readJson(req)) ?? {}, params);
      else if (req.method === 'DELETE') rows = tables.remove(table, uid, params);
      else return send(res, 405, { message: 'method not allowed' });
      calls.push({ kind: 'table', table, method: req.method, userId: uid, query: url.searchParams.toString() });
      const single = String(req.headers.accept ?? '').includes('application/vnd.pgrst.object+json');
      if (single) {
        if (rows.length !== 1) {
          throw new TableError(406, 'PGRST116', 'JSON object requested, multiple (or no) rows returned', `The result contains ${rows.length} rows`);
        }
        return send(res, status, rows[0]);
      }
      const total = prefer.includes('count=exact') ? String(rows.length) : '*';
      if (req.method !== 'GET' && req.method !== 'HEAD' && !wantsRows) {
        return send(res, status === 201 ? 201 : 204, null, total === '*' ? {} : { 'Content-Range': `*/${total}` });
      }
      return send(res, status, rows, { 'Content-Range': `0-${Math.max(rows.length - 1, 0)}/${total}` });
    } catch (e) {
      if (e instanceof TableError) return send(res, e.status, { code: e.code, message: e.message, details: e.details, hint: null });
      throw e;
    }
  }

  // --- storage ----------------------------------------------------------------------------------
  async function storageRoute(req, res, url) {
    const route = url.pathname.replace(/^\/storage\/v1/, '');
    if (route.startsWith('/upload/resumable')) {
      // What each resumable request carried, so tests can check the client's options on the wire.
      const h = req.headers;
      calls.push({
        kind: 'tus',
        method: req.method,
        bodyBytes: Number(h['content-length'] ?? 0),
        uploadLength: h['upload-length'] === undefined ? null : Number(h['upload-length']),
        uploadOffset: h['upload-offset'] === undefined ? null : Number(h['upload-offset']),
        metadata: h['upload-metadata'] ?? null,
        authorized: /^Bearer .+/i.test(h.authorization ?? ''),
      });
      return tus.handle(req, res);
    }
    const user = authUser(req);
    let m;
    if ((m = /^\/object\/sign\/([^/]+)$/.exec(route)) && req.method === 'POST') {
      if (!user) return send(res, 400, { statusCode: '403', error: 'Unauthorized', message: 'invalid signature' });
      const body = (await readJson(req)) ?? {};
      const exp = Math.floor(now() / 1000) + Number(body.expiresIn ?? 60);
      const out = (body.paths ?? []).map((p) => {
        const obj = storage.get(`${m[1]}/${p}`);
        if (!obj || obj.owner !== user.id) return { path: p, error: 'Either the object does not exist or you do not have access to it', signedURL: null };
        return { path: p, error: null, signedURL: `/object/sign/${m[1]}/${p}?token=${signJwt({ url: `${m[1]}/${p}`, exp }, secret)}` };
      });
      return send(res, 200, out);
    }
    if ((m = /^\/object\/sign\/([^/]+)\/(.+)$/.exec(route))) {
      const [, bucket, objectPath] = m;
      const key = `${bucket}/${decodeURIComponent(objectPath)}`;
      if (req.method === 'POST') {
        if (!user) return send(res, 400, { statusCode: '403', error: 'Unauthorized', message: 'invalid signature' });
        const obj = storage.get(key);
        if (!obj || obj.owner !== user.id) return send(res, 400, { statusCode: '404', error: 'not_found', message: 'Object not found' });
        const body = (await readJson(req)) ?? {};
        const exp = Math.floor(now() / 1000) + Number(body.expiresIn ?? 60);
        const t = signJwt({ url: key, exp }, secret);
        return send(res, 200, { signedURL: `/object/sign/${bucket}/${objectPath}?token=${t}` });
      }
      const claims = verifyJwt(url.searchParams.get('token'), secret, Math.floor(now() / 1000));
      if (!claims || claims.url !== key) return send(res, 400, { statusCode: '400', error: 'InvalidJWT', message: 'jwt expired or invalid' });
      const obj = storage.get(key);
      if (!obj) return send(res, 400, { statusCode: '404', error: 'not_found', message: 'Object not found' });
      return sendObject(req, res, obj);
    }
    if ((m = /^\/object\/(?:authenticated\/)?([^/]+)\/(.+)$/.exec(route)) && !route.startsWith('/object/public/')) {
      const [, bucket, objectPath] = m;
      const key = `${bucket}/${decodeURIComponent(objectPath)}`;
      if (!user) return send(res, 400, { statusCode: '403', error: 'Unauthorized', message: 'Unauthorized' });
      if (req.method === 'POST' || req.method === 'PUT') {
        const existing = storage.get(key);
        if (existing && req.method === 'POST' && req.headers['x-upsert'] !== 'true') {
          return send(res, 400, { statusCode: '409', error: 'Duplicate', message: 'The resource already exists' });
        }
        if (existing && existing.owner !== user.id) return send(res, 400, { statusCode: '403', error: 'Unauthorized', message: 'new row violates row-level security policy' });
        storage.set(key, { ...(await uploadedObject(req)), owner: user.id });
        return send(res, 200, { Key: key, Id: randomUUID() });
      }
      const obj = storage.get(key);
      if (!obj || obj.owner !== user.id) return send(res, 400, { statusCode: '404', error: 'not_found', message: 'Object not found' });
      return send(res, 200, obj.bytes, { 'Content-Type': obj.contentType });
    }
    if ((m = /^\/object\/public\/([^/]+)\/(.+)$/.exec(route))) {
      const key = `${m[1]}/${decodeURIComponent(m[2])}`;
      const obj = seedState.publicBuckets.has(m[1]) ? storage.get(key) : null;
      if (!obj) return send(res, 400, { statusCode: '404', error: 'not_found', message: 'Object not found' });
      return send(res, 200, obj.bytes, { 'Content-Type': obj.contentType });
    }
    if ((m = /^\/object\/([^/]+)$/.exec(route)) && req.method === 'DELETE') {
      if (!user) return send(res, 400, { statusCode: '403', error: 'Unauthorized', message: 'Unauthorized' });
      const body = (await readJson(req)) ?? {};
      const removed = [];
      for (const p of body.prefixes ?? []) {
        const key = `${m[1]}/${p}`;
        const obj = storage.get(key);
        if (obj && obj.owner === user.id) {
          storage.delete(key);
          removed.push({ name: p });
        }
      }
      return send(res, 200, removed);
    }
    return send(res, 404, { statusCode: '404', error: 'not_found', message: 'not found' });
  }

  const tusStore = new FileStore({ directory: tusDir });
  const tus = new TusServer({
    path: '/storage/v1/upload/resumable',
    datastore: tusStore,
    respectForwardedHeaders: false,
    async onIncomingRequest(req) {
      const h = req.headers.get('authorization') ?? '';
      const m = /^Bearer (.+)$/i.exec(h);
      const claims = m ? verifyJwt(m[1], secret, Math.floor(now() / 1000)) : null;
      if (!claims || !sessions.has(claims.session_id)) throw { status_code: 401, body: 'Unauthorized\n' };
    },
    async onUploadFinish(req, upload) {
      const m = /^Bearer (.+)$/i.exec(req.headers.get('authorization') ?? '');
      const claims = m ? verifyJwt(m[1], secret) : null;
      const meta = upload.metadata ?? {};
      const key = `${meta.bucketName}/${meta.objectName}`;
      const stored = { contentType: meta.contentType ?? 'application/octet-stream', owner: claims?.sub ?? null };
      if (store) storage.adopt(key, path.join(tusDir, upload.id), stored);
      else storage.set(key, { ...stored, bytes: readFileSync(path.join(tusDir, upload.id)) });
      return {};
    },
  });

  // --- analytics: events are accepted and dropped; flags come from seedState.flags ---------------
  async function analytics(req, res, url) {
    if (req.method !== 'POST') return send(res, 405, { message: 'method not allowed' });
    await readBody(req);
    if (url.pathname === '/capture/') return send(res, 200, { status: 1 });
    return send(res, 200, { featureFlags: { ...seedState.flags } });
  }

  // --- test controls ----------------------------------------------------------------------------
  async function control(req, res, url) {
    const route = url.pathname.replace(/^\/__fake/, '');
    if (route === '/outbox') return send(res, 200, outbox);
    if (route === '/calls') return send(res, 200, calls);
    // Each tus upload as the store holds it now: what has arrived of it, without taking its lock.
    if (route === '/uploads') {
      const ids = readdirSync(tusDir).filter((n) => n.endsWith('.json')).map((n) => n.slice(0, -5));
      const out = [];
      for (const id of ids) {
        const u = await tusStore.getUpload(id);
        out.push({ id, size: u.size ?? null, offset: u.offset, metadata: u.metadata ?? {} });
      }
      return send(res, 200, out);
    }
    if (route === '/fail' && req.method === 'POST') {
      const b = (await readJson(req)) ?? {};
      if (b.rpc) {
        failures.set(`rpc:${b.rpc}`, { status: b.status ?? 500, body: b.body ?? { code: 'XX000', message: 'Failed.' }, times: b.times ?? 1 });
      } else if (b.table) {
        const body = b.body ?? { code: 'XX000', message: 'Failed.', details: null, hint: null };
        // `method` limits the failure to one kind of request, `skip` lets that many pass first.
        failures.set(`table:${b.table}`, { status: b.status ?? 500, body, times: b.times ?? 1, method: b.method ?? null, skip: b.skip ?? 0 });
      } else {
        failures.set(b.function, { status: b.status ?? 500, body: b.body ?? { error: 'failed', message: 'Failed.' }, times: b.times ?? 1 });
      }
      return send(res, 200, { ok: true });
    }
    // Rows for an account by its e-mail; rows with the same id are replaced, so seeding twice is harmless.
    if (route === '/seed' && req.method === 'POST') {
      const b = (await readJson(req)) ?? {};
      const uid = byEmail.get(b.email);
      if (!uid || !SCHEMA[b.table] || !Array.isArray(b.rows)) return send(res, 400, { message: 'bad seed' });
      const ids = new Set(b.rows.map((r) => r.id));
      const list = tables.table(b.table);
      for (let i = list.length - 1; i >= 0; i -= 1) if (ids.has(list[i].id)) list.splice(i, 1);
      // `ownerColumn` names the column that holds the account's id (therapist_id and the like).
      tables.seed(b.table, uid, b.ownerColumn ? b.rows.map((r) => ({ ...r, [b.ownerColumn]: uid })) : b.rows);
      return send(res, 200, { ok: true });
    }
    if (route === '/offline-logout' && req.method === 'POST') {
      failures.set('__logout', { times: 1 });
      return send(res, 200, { ok: true });
    }
    return send(res, 404, { message: 'no such control' });
  }

  // --- the local stand-in for transcription and notes -------------------------------------------
  const processing = new Map(); // session id -> timer of its next step
  const scheduleProcessing = (row) => {
    if (!options.processUploads || processing.has(row.id)) return;
    const timer = setTimeout(() => {
      processing.delete(row.id);
      advanceProcessing(row.id);
      keep();
    }, options.processStepMs ?? PROCESS_STEP_MS);
    processing.set(row.id, timer);
  };
  const advanceProcessing = (id) => {
    const row = tables.table('sessions').find((r) => r.id === id);
    if (!row) return;
    const at = new Date(now()).toISOString();
    if (row.status === 'ready_for_transcription') {
      tables.edit('sessions', row, { status: 'transcribing', updated_at: at });
      scheduleProcessing(row);
      return;
    }
    if (row.status !== 'transcribing') return;
    const audio = storage.get(`audio/${row.__owner}/${row.id}/audio`);
    const stand = standInResults(row, audio ? flacSeconds(audio.bytes) : null, at);
    const [transcript] = tables.insert('transcripts', row.__owner, stand.transcript, new URLSearchParams());
    tables.insert('notes', row.__owner, { ...stand.note, transcript_id: transcript.id }, new URLSearchParams());
    tables.edit('sessions', row, { status: 'ready', note_status: 'ready', transcribed_at: at, updated_at: at });
  };
  const resumeProcessing = () => {
    for (const row of tables.table('sessions')) {
      if (row.upload_finalized_at && ['ready_for_transcription', 'transcribing'].includes(row.status)) scheduleProcessing(row);
    }
  };
  const keep = () => {
    try {
      persist();
    } catch (e) {
      warn(`local cloud: could not save its data (${e.message ?? e})`);
    }
  };

  const seedState = {
    testSignins: new Map(),
    siteDrafts: new Map(),
    admins: new Set(),
    // Drafts of the creation wizard by token: answers, photo and every save.
    wizardDrafts: new Map(),
    presence: [],
    publicBuckets: new Set(['app-releases']),
    vocabPack: { version: 'builtin', lists: {} },
    feedback: [],
    // Product questions: claims by id, and the topics each user muted or answered.
    feedbackAsks: [],
    feedbackLinks: new Map(),
    // Partner programs by user id (see referralRpcs.mjs).
    referrals: new Map(),
    // Tests taken on the web site by clients of a therapist (by e-mail), waiting to be claimed.
    clientTestLinks: new Map(),
    // Feature flags the analytics endpoint answers with (name -> value); the rest keep their defaults.
    flags: {},
    // Where new recording sessions send their tus uploads (null: this server); a test puts a proxy there.
    tusBase: null,
  };
  if (options.seed !== false && !store) seedInto({ tables, makeUser, storage, seedState });
  if (options.processUploads) resumeProcessing();

  const server = http.createServer((req, res) => {
    if (store) {
      // Whatever a request changed is on disk before its answer goes out.
      const end = res.end.bind(res);
      res.end = (...args) => {
        keep();
        return end(...args);
      };
    }
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    if (req.method === 'OPTIONS' && !url.pathname.startsWith('/storage/v1/upload/resumable')) return send(res, 204, null);
    const route = url.pathname;
    const handler = route.startsWith('/auth/v1/')
      ? auth
      : route.startsWith('/functions/v1/')
        ? fn
        : route.startsWith('/rest/v1/')
          ? rest
          : route.startsWith('/storage/v1/')
            ? storageRoute
            : route.startsWith('/__fake/') && options.controls !== false
              ? control
              : route === '/flags' || route === '/capture/'
                ? analytics
                : null;
    if (!handler) return send(res, 404, { message: 'not found' });
    if (route === '/auth/v1/logout' && failures.get('__logout')?.times > 0) {
      failures.get('__logout').times -= 1;
      return send(res, 503, { code: 503, msg: 'service unavailable' });
    }
    Promise.resolve(handler(req, res, url)).catch((e) => {
      if (!res.headersSent) send(res, 500, { message: String(e && e.message ? e.message : e) });
    });
  });

  // Idle connections stay open until their client drops them: a server-side idle timeout races a
  // client that reuses the socket at that moment, and the request dies with ECONNRESET.
  server.keepAliveTimeout = 0;
  const realtime = attachRealtime(server, { tables, userOf: tokenUser, now: () => now() });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 0, '127.0.0.1', resolve);
  });
  port = server.address().port;
  return {
    url: `http://127.0.0.1:${port}`,
    port,
    anonKey: FAKE_ANON_KEY,
    secret,
    outbox,
    calls,
    users,
    tables,
    storage,
    seedState,
    setClock(fn) {
      now = fn;
    },
    makeUser,
    hold,
    realtimeChannels: () => realtime.channelCount(),
    async close() {
      realtime.close();
      // Connections are cut first: close() alone waits for every client to hang up.
      const closed = new Promise((r) => server.close(r));
      server.closeAllConnections();
      await closed;
      for (const t of processing.values()) clearTimeout(t);
      keep();
      if (!store) rmSync(tusDir, { recursive: true, force: true });
    },
  };
}
