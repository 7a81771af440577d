// The realtime channel of the fake cloud: a WebSocket endpoint speaking the channel protocol the
// client library uses (joins, heartbeats, leaves) and sending row changes of the tables to the
// database-change listeners of each joined channel, for rows the joined user owns.
import { createHash } from 'node:crypto';

const PATH = '/realtime/v1/websocket';
const GUID = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11';

/** One WebSocket frame out of `buf` from `at`: null while incomplete. Client frames are masked. */
export function readFrame(buf, at = 0) {
  if (buf.length - at < 2) return null;
  const b0 = buf[at];
  const b1 = buf[at + 1];
  let len = b1 & 0x7f;
  let p = at + 2;
  if (len === 126) {
    if (buf.length < p + 2) return null;
    len = buf.readUInt16BE(p);
    p += 2;
  } else if (len === 127) {
    if (buf.length < p + 8) return null;
    const big = buf.readBigUInt64BE(p);
    if (big > BigInt(16 * 1024 * 1024)) throw new Error('frame too large');
    len = Number(big);
    p += 8;
  }
  const masked = (b1 & 0x80) !== 0;
  const mask = masked ? buf.subarray(p, p + 4) : null;
  if (masked) p += 4;
  if (buf.length < p + len) return null;
  const payload = Buffer.from(buf.subarray(p, p + len));
  if (mask) for (let i = 0; i < payload.length; i += 1) payload[i] ^= mask[i & 3];
  return { fin: (b0 & 0x80) !== 0, opcode: b0 & 0x0f, payload, next: p + len };
}

/** An unmasked server frame. */
export function writeFrame(opcode, payload) {
  const body = Buffer.isBuffer(payload) ? payload : Buffer.from(payload, 'utf8');
  const head = body.length < 126 ? Buffer.alloc(2) : body.length < 65536 ? Buffer.alloc(4) : Buffer.alloc(10);
  head[0] = 0x80 | opcode;
  if (body.length < 126) head[1] = body.length;
  else if (body.length < 65536) {
    head[1] = 126;
    head.writeUInt16BE(body.length, 2);
  } else {
    head[1] = 127;
    head.writeBigUInt64BE(BigInt(body.length), 2);
  }
  return Buffer.concat([head, body]);
}

/** Whether a listener's filter ("column=eq.value", or none) admits the row. */
export function filterAdmits(filter, row) {
  if (!filter) return true;
  const m = /^([A-Za-z0-9_]+)=eq\.(.*)$/.exec(filter);
  if (!m) return false;
  return row != null && row[m[1]] !== undefined && row[m[1]] !== null && String(row[m[1]]) === m[2];
}

const clean = (row) => (row ? Object.fromEntries(Object.entries(row).filter(([k]) => k !== '__owner')) : {});

/**
 * Serves the channel on `server`. `userOf(token)` names the user of an access token (or null);
 * `tables.watch(fn)` reports each change as (table, type, row, old).
 */
export function attachRealtime(server, { tables, userOf, now = Date.now }) {
  const sockets = new Set();
  let nextBindingId = 1;

  const send = (conn, msg) => {
    if (conn.socket.destroyed) return;
    conn.socket.write(writeFrame(0x1, JSON.stringify(msg)));
  };
  const reply = (conn, [joinRef, ref, topic], status, response = {}) => send(conn, [joinRef, ref, topic, 'phx_reply', { status, response }]);

  const onMessage = (conn, text) => {
    let msg;
    try {
      msg = JSON.parse(text);
    } catch {
      return;
    }
    if (!Array.isArray(msg) || msg.length !== 5) return;
    const [joinRef, ref, topic, event, payload] = msg;
    if (topic === 'phoenix' && event === 'heartbeat') return reply(conn, msg, 'ok');
    if (event === 'phx_join') {
      const user = userOf(payload?.access_token ?? conn.apiToken);
      const asked = Array.isArray(payload?.config?.postgres_changes) ? payload.config.postgres_changes : [];
      // As the service does, a join without a user's token is let in as anonymous: it is sent no
      // row until an access_token message names a user (the owner check below).
      const bindings = asked.map((b) => ({ id: nextBindingId++, event: b.event ?? '*', schema: b.schema ?? 'public', table: b.table ?? null, filter: b.filter ?? null }));
      conn.channels.set(topic, { joinRef, userId: user?.id ?? null, bindings });
      reply(conn, msg, 'ok', { postgres_changes: bindings.map((b) => ({ id: b.id, event: b.event, schema: b.schema, table: b.table, ...(b.filter ? { filter: b.filter } : {}) })) });
      if (bindings.length) send(conn, [joinRef, null, topic, 'system', { extension: 'postgres_changes', status: 'ok', message: 'Subscribed to PostgreSQL', channel: topic.replace(/^realtime:/, '') }]);
      return;
    }
    if (event === 'phx_leave') {
      conn.channels.delete(topic);
      return reply(conn, msg, 'ok');
    }
    if (event === 'access_token') {
      const ch = conn.channels.get(topic);
      const user = userOf(payload?.access_token);
      if (ch && user) ch.userId = user.id;
      return;
    }
    if (ref) reply(conn, msg, 'ok');
  };

  const unwatch = tables.watch((table, type, row, old) => {
    const owner = row?.__owner ?? old?.__owner ?? null;
    for (const conn of sockets) {
      for (const [topic, ch] of conn.channels) {
        if (!ch.userId || ch.userId !== owner) continue;
        const ids = ch.bindings
          .filter((b) => (b.schema === 'public' || b.schema === '*') && (b.table === table || b.table === '*' || b.table === null) && (b.event === '*' || b.event === type))
          .filter((b) => filterAdmits(b.filter, type === 'DELETE' ? old : row))
          .map((b) => b.id);
        if (!ids.length) continue;
        send(conn, [
          ch.joinRef,
          null,
          topic,
          'postgres_changes',
          {
            ids,
            data: { schema: 'public', table, commit_timestamp: new Date(now()).toISOString(), type, record: type === 'DELETE' ? {} : clean(row), old_record: type === 'INSERT' ? {} : clean(old), columns: [], errors: null },
          },
        ]);
      }
    }
  });

  server.on('upgrade', (req, socket) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    const key = req.headers['sec-websocket-key'];
    if (url.pathname !== PATH || typeof key !== 'string') {
      socket.end('HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n');
      return;
    }
    const accept = createHash('sha1').update(`${key}${GUID}`).digest('base64');
    socket.write(`HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ${accept}\r\n\r\n`);
    const conn = { socket, channels: new Map(), apiToken: url.searchParams.get('apikey') };
    sockets.add(conn);
    let buf = Buffer.alloc(0);
    let parts = [];
    socket.on('data', (chunk) => {
      buf = Buffer.concat([buf, chunk]);
      let frame;
      try {
        while ((frame = readFrame(buf))) {
          buf = buf.subarray(frame.next);
          if (frame.opcode === 0x8) {
            socket.end(writeFrame(0x8, Buffer.alloc(0)));
            return;
          }
          if (frame.opcode === 0x9) socket.write(writeFrame(0xa, frame.payload));
          else if (frame.opcode === 0x1 || frame.opcode === 0x0) {
            parts.push(frame.payload);
            if (frame.fin) {
              const text = Buffer.concat(parts).toString('utf8');
              parts = [];
              onMessage(conn, text);
            }
          }
        }
      } catch {
        socket.destroy();
      }
    });
    const drop = () => sockets.delete(conn);
    socket.on('close', drop);
    socket.on('error', drop);
  });

  return {
    /** How many channels are joined now, over all connections. */
    channelCount: () => [...sockets].reduce((n, c) => n + c.channels.size, 0),
    close() {
      unwatch();
      for (const c of sockets) c.socket.destroy();
      sockets.clear();
    },
  };
}
