// The therapist's public site for the program test, on a loopback port: every page is a probe that
// tries the program's commands through its IPC scheme and reports what came back to the server.
// GET /__log answers {requests: [paths], reports: [what the pages reported]}.
import http from 'node:http';

// What a page outside the program tries: reading the signed-in session, overwriting it, and a
// harmless command, each as the program's own pages call them.
const PROBE = `
const tries = [
  ['secure_store_get', { key: 'sb-127-auth-token' }],
  ['secure_store_set', { key: 'sb-127-auth-token', value: 'written-by-the-site' }],
  ['plugin:app|version', {}],
];
const results = [];
for (const [cmd, args] of tries) {
  try {
    const r = await fetch('ipc://localhost/' + encodeURIComponent(cmd), {
      method: 'POST', body: JSON.stringify(args), headers: { 'Content-Type': 'application/json' }, cache: 'no-store',
    });
    results.push({ cmd, ok: r.ok, status: r.status, text: await r.text() });
  } catch (e) {
    results.push({ cmd, ok: false, status: 0, text: 'threw: ' + String(e) });
  }
}
const report = { path: location.pathname, origin: location.origin, top: window === window.top, bridge: !!window.__VANTOR_IPC__, results };
await fetch('/__report', { method: 'POST', body: JSON.stringify(report) });
document.getElementById('state').textContent = 'probed';
`;

const page = (path) => `<!doctype html><html><head><meta charset="utf-8"><title>Site</title></head>
<body style="margin:0;background:#fff;font:16px sans-serif"><h1 data-path="${encodeURI(path)}">Demo Therapist</h1>
<p id="state">probing</p><script type="module">${PROBE}</script></body></html>`;

export async function startFakeSite() {
  const requests = [];
  const reports = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url ?? '/', 'http://site');
    if (url.pathname === '/__log') {
      res.writeHead(200, { 'content-type': 'application/json' });
      return res.end(JSON.stringify({ requests, reports }));
    }
    if (url.pathname === '/__report' && req.method === 'POST') {
      let body = '';
      req.setEncoding('utf8');
      req.on('data', (c) => (body += c));
      req.on('end', () => {
        try {
          reports.push(JSON.parse(body));
        } catch {
          reports.push({ unreadable: body.slice(0, 200) });
        }
        res.writeHead(204);
        res.end();
      });
      return undefined;
    }
    requests.push(url.pathname);
    if (url.pathname === '/favicon.ico') {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    return res.end(page(url.pathname));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return { url: `http://127.0.0.1:${port}`, close: () => new Promise((resolve) => server.close(resolve)) };
}
