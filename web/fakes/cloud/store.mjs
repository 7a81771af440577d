// The local cloud's state on disk, in one folder: the token signing secret, the sign-in records, one
// file per table, the stored files and the unfinished resumable uploads.
import { chmodSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import path from 'node:path';
import { JsonFiles, replaceFile } from './disk.mjs';
import { DiskObjects } from './objects.mjs';

const AUTH_PARTS = ['users', 'refresh', 'sessions', 'magic', 'codes', 'pendingEmails'];
const isObject = (v) => !!v && typeof v === 'object' && !Array.isArray(v);
const validAuth = (v) => isObject(v) && AUTH_PARTS.every((k) => v[k] === undefined || Array.isArray(v[k]));

/**
 * Opens (creating it when needed) the folder of a local cloud.
 * @param {string} dir
 * @param {string[]} tableNames the tables kept, one file each
 * @param {(line: string) => void} warn
 */
export function openStore(dir, tableNames, warn) {
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  chmodSync(dir, 0o700);
  const files = new JsonFiles(dir, warn);
  const tableFiles = new JsonFiles(path.join(dir, 'tables'), warn);

  const kept = files.read('secret', null, (v) => isObject(v) && typeof v.secret === 'string' && v.secret.length >= 32);
  const secret = kept?.secret ?? randomBytes(32).toString('base64url');
  if (!kept) files.write('secret', { secret });

  const auth = files.read('auth', {}, validAuth);
  const tables = {};
  for (const name of tableNames) {
    tables[name] = tableFiles.read(name, [], (v) => Array.isArray(v) && v.every(isObject));
  }
  const objects = new DiskObjects(files, path.join(dir, 'objects'), warn);
  const uploadsDir = path.join(dir, 'uploads');
  mkdirSync(uploadsDir, { recursive: true, mode: 0o700 });

  return {
    dir,
    secret,
    /** @type {Record<string, unknown[]>} */
    auth: Object.fromEntries(AUTH_PARTS.map((k) => [k, auth[k] ?? []])),
    tables,
    objects,
    uploadsDir,
    /** Writes whatever changed since the last save. */
    save({ auth: nextAuth, tables: nextTables }) {
      files.write('auth', nextAuth);
      for (const name of tableNames) tableFiles.write(name, nextTables[name] ?? []);
    },
    /** The newest sign-in link, for the run command's --open-sign-in-link. */
    keepSignInLink(link) {
      replaceFile(path.join(dir, 'last-sign-in-link'), `${link}\n`);
    },
  };
}

/** The pid of the live process that holds the folder, or null. */
export function folderHolder(dir) {
  let pid;
  try {
    pid = Number(readFileSync(path.join(dir, 'lock'), 'utf8').trim());
  } catch {
    return null;
  }
  if (!Number.isInteger(pid) || pid <= 0 || pid === process.pid) return null;
  try {
    process.kill(pid, 0);
    return pid;
  } catch (e) {
    return e.code === 'EPERM' ? pid : null;
  }
}

/**
 * Claims the folder for this process so no second local cloud writes into it; answers the pid of
 * the live holder instead when there is one. A lock left by a process that is gone is taken over.
 */
export function claimFolder(dir) {
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  const lock = path.join(dir, 'lock');
  for (let attempt = 0; attempt < 2; attempt += 1) {
    try {
      writeFileSync(lock, `${process.pid}\n`, { flag: 'wx', mode: 0o600 });
      return { holder: null, release: () => rmSync(lock, { force: true }) };
    } catch (e) {
      if (e.code !== 'EEXIST') throw e;
    }
    const holder = folderHolder(dir);
    if (holder) return { holder, release: () => {} };
    rmSync(lock, { force: true });
  }
  throw new Error(`cannot claim ${lock}`);
}

/** The newest sign-in link the local cloud in `dir` printed, or null. */
export function lastSignInLink(dir) {
  try {
    const link = readFileSync(path.join(dir, 'last-sign-in-link'), 'utf8').trim();
    return link.startsWith('vantor://') ? link : null;
  } catch {
    return null;
  }
}
