// Files of the local cloud: every write replaces its file atomically, and a file that cannot be read
// is moved aside (with a warning) instead of being taken as empty.
import {
  closeSync,
  existsSync,
  fsyncSync,
  mkdirSync,
  openSync,
  readFileSync,
  renameSync,
  unlinkSync,
  writeSync,
} from 'node:fs';
import path from 'node:path';

function syncFolder(dir) {
  let fd;
  try {
    fd = openSync(dir, 'r');
    fsyncSync(fd);
  } catch {
    /* some file systems cannot sync a folder; the rename has still happened */
  } finally {
    if (fd !== undefined) closeSync(fd);
  }
}

/** Writes `data` to a temporary sibling, syncs it, renames it over `file` and syncs the folder. */
export function replaceFile(file, data, mode = 0o600) {
  const dir = path.dirname(file);
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  const tmp = path.join(dir, `.${path.basename(file)}.${process.pid}.tmp`);
  const fd = openSync(tmp, 'w', mode);
  try {
    const buf = Buffer.isBuffer(data) ? data : Buffer.from(data);
    let off = 0;
    while (off < buf.length) off += writeSync(fd, buf, off, buf.length - off);
    fsyncSync(fd);
  } catch (e) {
    closeSync(fd);
    try {
      unlinkSync(tmp);
    } catch {
      /* already gone */
    }
    throw e;
  }
  closeSync(fd);
  renameSync(tmp, file);
  syncFolder(dir);
}

/** Moves a file that could not be read out of the way and says so; answers the new name. */
export function setAside(file, reason, warn) {
  const stamp = new Date().toISOString().replace(/[:.]/g, '-');
  const aside = `${file}.corrupt-${stamp}`;
  renameSync(file, aside);
  warn(`local cloud: ${file} could not be read (${reason}); kept as ${aside}, starting that part anew`);
  return aside;
}

/**
 * The parsed JSON of `file`; `fallback` when it does not exist. A file that does not parse, or whose
 * value `check` refuses, is set aside and `fallback` is answered.
 */
export function readJsonFile(file, fallback, warn, check = () => true) {
  if (!existsSync(file)) return fallback;
  let value;
  try {
    value = JSON.parse(readFileSync(file, 'utf8'));
  } catch (e) {
    setAside(file, e instanceof SyntaxError ? 'not JSON' : String(e.message ?? e), warn);
    return fallback;
  }
  if (!check(value)) {
    setAside(file, 'unexpected contents', warn);
    return fallback;
  }
  return value;
}

/** JSON files in one folder, each rewritten only when its text changed since it was read or written. */
export class JsonFiles {
  constructor(dir, warn) {
    this.dir = dir;
    this.warn = warn;
    this.written = new Map();
    mkdirSync(dir, { recursive: true, mode: 0o700 });
  }

  file(name) {
    return path.join(this.dir, `${name}.json`);
  }

  read(name, fallback, check) {
    const value = readJsonFile(this.file(name), fallback, this.warn, check);
    if (value !== fallback) this.written.set(name, JSON.stringify(value));
    return value;
  }

  write(name, value) {
    const text = JSON.stringify(value);
    if (this.written.get(name) === text) return false;
    replaceFile(this.file(name), text);
    this.written.set(name, text);
    return true;
  }
}
