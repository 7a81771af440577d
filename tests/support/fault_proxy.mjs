// A fault proxy on loopback in front of an HTTP server, for the upload tests. Control routes on
// the proxy's port, under /__ctl:
//   POST /__ctl/faults   [{method, action: "cut"|"status"|"offset"|"slow"|"stall", after,
//                          status, value, rate, ms, times, skip}]
//     "cut" passes `after` bytes of the body on (at most all but one) and drops the connection;
//     "stall" does the same after hanging for `ms` milliseconds; "slow" passes the body on at
//     `rate` bytes a second, in pieces of a tenth of a second.
//   POST /__ctl/clear-faults   drops the rules not used up yet
//   POST /__ctl/drop     drops every request on its way through, both connections
//   GET  /__ctl/log      [{method, path, authorization, uploadOffset, bodyBytes, fault}]
// Other /__ctl routes go to `control` (req, res, route, json), which returns false for a route it
// does not know.
import http from 'node:http';

function readBody(req) {
  return new Promise((ok, fail) => {
    const parts = [];
    req.on('data', (c) => parts.push(c));
    req.on('end', () => ok(Buffer.concat(parts)));
    req.on('error', fail);
  });
}

// Writes `chunk` upstream in pieces at `rate` bytes a second, then calls `done`. Pieces keep the
// server's offset moving steadily even when the whole body arrives at once.
function trickle(upstream, chunk, rate, done) {
  const piece = Math.max(1, Math.ceil(rate / 10));
  let at = 0;
  const next = () => {
    if (at >= chunk.length || upstream.destroyed) return done();
    const part = chunk.subarray(at, at + piece);
    at += part.length;
    upstream.write(part);
    setTimeout(next, (part.length / rate) * 1000);
  };
  next();
}

/** Starts the proxy for the server on `upstreamPort`; resolves to {port, close}. */
export async function startFaultProxy(upstreamPort, control = async () => false) {
  const faults = [];
  const log = [];
  const passing = new Set(); // [request, upstream request] on their way through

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

  const json = (res, status, value) => {
    res.writeHead(status, { 'content-type': 'application/json' });
    res.end(JSON.stringify(value));
  };

  async function controlRoute(req, res, route) {
    if (route === '/faults' && req.method === 'POST') {
      faults.push(...JSON.parse((await readBody(req)).toString() || '[]'));
      return json(res, 200, faults);
    }
    if (route === '/clear-faults' && req.method === 'POST') {
      faults.length = 0;
      return json(res, 200, faults);
    }
    if (route === '/drop' && req.method === 'POST') {
      for (const [down, up] of passing) {
        up.destroy();
        down.socket.destroy();
      }
      passing.clear();
      return json(res, 200, {});
    }
    if (route === '/log') return json(res, 200, log);
    if (!(await control(req, res, route, (status, value) => json(res, status, value)))) json(res, 404, {});
  }

  function forward(req, res, fault, entry) {
    const upstream = http.request(
      { host: '127.0.0.1', port: upstreamPort, method: req.method, path: req.url, headers: req.headers },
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
    const pair = [req, upstream];
    passing.add(pair);
    upstream.on('close', () => passing.delete(pair));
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
        req.pause();
        trickle(upstream, chunk, fault.rate, () => req.resume());
      });
      req.on('end', () => upstream.end());
      return;
    }
    req.on('data', (c) => (entry.bodyBytes += c.length));
    req.pipe(upstream);
  }

  const proxy = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (url.pathname.startsWith('/__ctl')) return controlRoute(req, res, url.pathname.slice('/__ctl'.length));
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
  return {
    port: proxy.address().port,
    close: () =>
      new Promise((ok) => {
        proxy.close(ok);
        proxy.closeAllConnections();
      }),
  };
}
