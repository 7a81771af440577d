// A tus 1.0.0 server on loopback for the upload tests, with a fault proxy of ours in front.
//   node tus_server.mjs <node_modules dir> <store dir> [relative|absolute]
// Prints one JSON line {"port": <proxy>, "tusPort": <server>} once both listen. Control routes on
// the proxy port, under /__ctl:
//   POST /__ctl/faults   [{method, action: "cut"|"status"|"offset"|"slow"|"stall", after,
//                          status, value, rate, ms, times, skip}]
//     "cut" passes `after` bytes of the body on (at most all but one) and drops the connection;
//     "stall" does the same after hanging for `ms` milliseconds; "slow" passes the body on at
//     `rate` bytes a second.
//   GET  /__ctl/uploads  [{id, size, offset, metadata, file}]
//   POST /__ctl/forget/<id>   removes an upload from the store (the server no longer knows it)
//   GET  /__ctl/log      [{method, path, authorization, uploadOffset, bodyBytes, fault}]
// Only requests with "authorization: Bearer test-token" reach the store; others get 401.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [modulesDir, storeDir, locationMode = 'relative'] = process.argv.slice(2);
const load = (name) => import(pathToFileURL(path.join(modulesDir, name, 'dist', 'index.js')).href);
const { Server } = await load('@tus/server');
const { FileStore } = await load('@tus/file-store');

const TUS_PATH = '/storage/v1/upload/resumable';
const datastore = new FileStore({ directory: storeDir });
const tus = new Server({
  path: TUS_PATH,
  datastore,
  relativeLocation: locationMode === 'relative',
  respectForwardedHeaders: false,
  async onIncomingRequest(req) {
    if ((req.headers.get('authorization') ?? '') !== 'Bearer test-token') {
      throw { status_code: 401, body: 'Unauthorized\n' };
    }
  },
});
const tusServer = http.createServer((req, res) => tus.handle(req, res));
await new Promise((ok) => tusServer.listen(0, '127.0.0.1', ok));
const tusPort = tusServer.address().port;

const faults = [];
const log = [];

// The first rule for the method that is not used up; a rule with `skip` lets that many
// matching requests pass untouched first.
function takeFault(method) {
  const i = faults.findIndex((f) => f.method === method && (f.times ?? 1) > 0);
  if (i < 0) return null;
  const f = faults[i];
  if ((f.skip ?? 0) > 0) {
    f.skip -= 1;
    return null;
  }
  f.times = (f.times ?? 1) - 1;
  return f;
}

function readBody(req) {
  return new Promise((ok, fail) => {
    const parts = [];
    req.on('data', (c) => parts.push(c));
    req.on('end', () => ok(Buffer.concat(parts)));
    req.on('error', fail);
  });
}

async function control(req, res, route) {
  const json = (status, value) => {
    res.writeHead(status, { 'content-type': 'application/json' });
    res.end(JSON.stringify(value));
  };
  if (route === '/faults' && req.method === 'POST') {
    faults.push(...JSON.parse((await readBody(req)).toString() || '[]'));
    return json(200, faults);
  }
  if (route === '/uploads') {
    const ids = fs.readdirSync(storeDir).filter((n) => n.endsWith('.json')).map((n) => n.slice(0, -5));
    const out = [];
    for (const id of ids) {
      const u = await datastore.getUpload(id);
      out.push({ id, size: u.size, offset: u.offset, metadata: u.metadata ?? {}, file: path.join(storeDir, id) });
    }
    return json(200, out);
  }
  if (route.startsWith('/forget/') && req.method === 'POST') {
    await datastore.remove(route.slice('/forget/'.length));
    return json(200, {});
  }
  if (route === '/log') return json(200, log);
  return json(404, {});
}

function forward(req, res, fault, entry) {
  const upstream = http.request(
    { host: '127.0.0.1', port: tusPort, method: req.method, path: req.url, headers: req.headers },
    (up) => {
      const headers = { ...up.headers };
      if (fault?.action === 'offset') {
        if (fault.value === null) delete headers['upload-offset'];
        else headers['upload-offset'] = fault.value;
      }
      res.writeHead(up.statusCode, headers);
      up.pipe(res);
    },
  );
  upstream.on('error', () => res.destroy());
  if (fault?.action === 'cut' || fault?.action === 'stall') {
    // Pass the first `after` bytes of the body on (never all of it, so the request cannot be
    // complete), hang, then drop both connections mid-request.
    const length = Number(req.headers['content-length'] ?? 0);
    const cutAt = Math.max(0, Math.min(fault.after ?? 0, length - 1));
    const drop = () =>
      setTimeout(
        () => {
          upstream.destroy();
          req.socket.destroy();
        },
        fault.action === 'stall' ? fault.ms : 100,
      );
    let passed = 0;
    if (cutAt === 0) {
      req.pause();
      drop();
      return;
    }
    req.on('data', (chunk) => {
      if (passed >= cutAt) return;
      const take = chunk.subarray(0, cutAt - passed);
      passed += take.length;
      entry.bodyBytes = passed;
      upstream.write(take);
      if (passed >= cutAt) {
        req.pause();
        drop();
      }
    });
    return;
  }
  // A client that goes away mid-body (killed, timed out) takes the upstream request with it, as
  // a real proxy's closed connection would.
  req.on('close', () => {
    if (!req.complete) upstream.destroy();
  });
  if (fault?.action === 'slow') {
    req.on('data', (chunk) => {
      entry.bodyBytes += chunk.length;
      upstream.write(chunk);
      req.pause();
      setTimeout(() => req.resume(), (chunk.length / fault.rate) * 1000);
    });
    req.on('end', () => upstream.end());
    return;
  }
  req.on('data', (c) => (entry.bodyBytes += c.length));
  req.pipe(upstream);
}

const proxy = http.createServer(async (req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  if (url.pathname.startsWith('/__ctl')) return control(req, res, url.pathname.slice('/__ctl'.length));
  const fault = takeFault(req.method);
  const entry = {
    method: req.method,
    path: url.pathname,
    authorization: req.headers['authorization'] ?? null,
    uploadOffset: req.headers['upload-offset'] ?? null,
    uploadMetadata: req.headers['upload-metadata'] ?? null,
    bodyBytes: 0,
    fault: fault?.action ?? null,
  };
  log.push(entry);
  if (fault?.action === 'status') {
    req.resume();
    req.on('end', () => {
      res.writeHead(fault.status, { 'tus-resumable': '1.0.0', 'content-length': '0' });
      res.end();
    });
    return;
  }
  forward(req, res, fault, entry);
});
proxy.keepAliveTimeout = 60_000;
await new Promise((ok) => proxy.listen(0, '127.0.0.1', ok));

process.stdout.write(JSON.stringify({ port: proxy.address().port, tusPort }) + '\n');
const stop = () => {
  proxy.close();
  tusServer.close();
  process.exit(0);
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
process.stdin.on('end', stop);
process.stdin.resume();
