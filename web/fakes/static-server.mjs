// Serves an exported out/ folder with the program's path rules: a missing path falls back to
// "<path>.html", then "<path>/index.html", then the root page.
import http from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webp': 'image/webp',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
  '.wasm': 'application/wasm',
};

async function isFile(p) {
  try {
    return (await stat(p)).isFile();
  } catch {
    return false;
  }
}

/** The file a request path resolves to inside root, or null. */
export async function resolveAsset(root, requestPath) {
  let p;
  try {
    p = decodeURIComponent(requestPath.split(/[?#]/)[0]);
  } catch {
    p = requestPath;
  }
  if (p.endsWith('/')) p = p.slice(0, -1);
  if (p === '' || p === '/') p = '/index.html';
  if (!p.startsWith('/')) p = `/${p}`;
  const base = path.resolve(root);
  const inside = (rel) => {
    const full = path.resolve(base, `.${rel}`);
    return full === base || full.startsWith(base + path.sep) ? full : null;
  };
  for (const key of [p, `${p}.html`, `${p}/index.html`, '/index.html']) {
    const full = inside(key);
    if (full && (await isFile(full))) return full;
  }
  return null;
}

export async function startStaticServer(root, port = 0) {
  const server = http.createServer(async (req, res) => {
    const file = await resolveAsset(root, req.url ?? '/');
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end(`asset not found: ${req.url}`);
      return;
    }
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    res.end(body);
  });
  await new Promise((r) => server.listen(port, '127.0.0.1', r));
  return {
    url: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((r) => { server.closeAllConnections?.(); server.close(r); }),
  };
}
