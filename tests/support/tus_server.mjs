// A tus 1.0.0 server on loopback for the upload tests, with the fault proxy of fault_proxy.mjs in
// front.
//   node tus_server.mjs <node_modules dir> <store dir> [relative|absolute]
// Prints one JSON line {"port": <proxy>, "tusPort": <server>} once both listen. Besides the
// proxy's control routes (/__ctl/faults, /__ctl/log):
//   GET  /__ctl/uploads  [{id, size, offset, metadata, file}]
//   POST /__ctl/forget/<id>   removes an upload from the store (the server no longer knows it)
// Only requests with "authorization: Bearer test-token" reach the store; others get 401.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { startFaultProxy } from './fault_proxy.mjs';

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

async function control(req, res, route, json) {
  if (route === '/uploads') {
    const ids = fs.readdirSync(storeDir).filter((n) => n.endsWith('.json')).map((n) => n.slice(0, -5));
    const out = [];
    for (const id of ids) {
      const u = await datastore.getUpload(id);
      out.push({ id, size: u.size, offset: u.offset, metadata: u.metadata ?? {}, file: path.join(storeDir, id) });
    }
    json(200, out);
    return true;
  }
  if (route.startsWith('/forget/') && req.method === 'POST') {
    await datastore.remove(route.slice('/forget/'.length));
    json(200, {});
    return true;
  }
  return false;
}

const proxy = await startFaultProxy(tusPort, control);
process.stdout.write(JSON.stringify({ port: proxy.port, tusPort }) + '\n');
const stop = () => {
  void proxy.close();
  tusServer.close();
  process.exit(0);
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
process.stdin.on('end', stop);
process.stdin.resume();
