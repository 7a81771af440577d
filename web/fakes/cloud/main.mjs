#!/usr/bin/env node
// The local cloud of `bash scripts/run`: the fake cloud on loopback with its data kept under the
// user's data folder, printing the e-mails it would send.
//   node fakes/cloud/main.mjs [--port N] [--ready FILE]   serve until SIGINT or SIGTERM
//     --with-parent: serve until standard input ends instead (SIGTERM still stops it)
//   node fakes/cloud/main.mjs --sign-in-link              print the newest sign-in link
// Exit codes: 0 done, 1 failure, 3 another local cloud already serves this data folder, 4 no link.
import os from 'node:os';
import path from 'node:path';
import { renameSync, writeFileSync } from 'node:fs';
import { parseArgs } from 'node:util';
import { startFakeCloud } from './server.mjs';
import { claimFolder, folderHolder, lastSignInLink } from './store.mjs';

const { values: args } = parseArgs({
  options: {
    port: { type: 'string', default: process.env.VANTOR_LOCAL_CLOUD_PORT ?? '54329' },
    ready: { type: 'string' },
    'sign-in-link': { type: 'boolean', default: false },
    'with-parent': { type: 'boolean', default: false },
  },
});

function dataFolder() {
  const home = process.env.XDG_DATA_HOME;
  const base = home && path.isAbsolute(home) ? home : path.join(os.homedir(), '.local', 'share');
  return path.join(base, 'vantor-local-cloud');
}

// A link in the terminal: the text is the link itself; terminals that know OSC 8 make it clickable.
const shown = (link) => (process.stdout.isTTY ? `\u001b]8;;${link}\u001b\\${link}\u001b]8;;\u001b\\` : link);

const dir = dataFolder();

if (args['sign-in-link']) {
  const link = lastSignInLink(dir);
  if (!link) process.exit(4);
  console.log(link);
  process.exit(folderHolder(dir) ? 0 : 3);
}

const port = Number(args.port);
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`local cloud: ${args.port} is not a port`);
  process.exit(1);
}
const claim = claimFolder(dir);
if (claim.holder) {
  console.error(`local cloud: already running (process ${claim.holder}) with the data in ${dir}`);
  process.exit(3);
}

let cloud;
try {
  cloud = await startFakeCloud({
    port,
    dataDir: dir,
    controls: false,
    processUploads: true,
    onMail: ({ kind, email, link }) => {
      if (kind === 'email_change') console.log(`Local cloud, in place of an e-mail to ${email}: confirm the new address: ${shown(link)}`);
      else console.log(`Local cloud, in place of an e-mail to ${email}: sign in with ${shown(link)} (or: bash scripts/run --open-sign-in-link)`);
    },
  });
} catch (e) {
  claim.release();
  const why = e.code === 'EADDRINUSE' ? `port ${port} is taken by another program (VANTOR_LOCAL_CLOUD_PORT picks another)` : e.message;
  console.error(`local cloud: could not start: ${why}`);
  process.exit(1);
}

console.log(
  `Vantor runs against its local cloud at ${cloud.url}, data in ${dir}; for a real service set ` +
    'NEXT_PUBLIC_VANTOR_SUPABASE_URL and NEXT_PUBLIC_VANTOR_SUPABASE_KEY.',
);
if (args.ready) {
  writeFileSync(`${args.ready}.tmp`, cloud.url);
  renameSync(`${args.ready}.tmp`, args.ready);
}

let stopping = false;
const stop = async () => {
  if (stopping) return;
  stopping = true;
  await cloud.close();
  claim.release();
  process.exit(0);
};
process.on('SIGTERM', stop);
if (args['with-parent']) {
  // The terminal's Ctrl+C and hang-up are for the program; the parent ends this by closing stdin.
  process.on('SIGINT', () => {});
  process.on('SIGHUP', () => {});
  process.stdin.on('end', stop);
  process.stdin.on('error', stop);
  process.stdin.resume();
} else {
  process.on('SIGINT', stop);
  process.on('SIGHUP', stop);
}
