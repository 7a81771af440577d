// Stored files ("bucket/path" -> {bytes, contentType, owner}) kept on disk for the local cloud. It
// answers like the Map the tests' fake keeps in memory. A file's bytes live under a name of our own,
// so no part of a stored path ever becomes a path on disk.
import { existsSync, linkSync, mkdirSync, readFileSync, unlinkSync } from 'node:fs';
import { randomUUID } from 'node:crypto';
import path from 'node:path';
import { replaceFile } from './disk.mjs';

const isEntry = (e) => e && typeof e === 'object' && typeof e.file === 'string' && /^[0-9a-f-]{36}$/.test(e.file);

export class DiskObjects {
  /** @param {import('./disk.mjs').JsonFiles} files @param {(line: string) => void} warn */
  constructor(files, dir, warn) {
    this.files = files;
    this.dir = dir;
    this.warn = warn;
    mkdirSync(dir, { recursive: true, mode: 0o700 });
    const index = files.read('objects', {}, (v) => v && typeof v === 'object' && !Array.isArray(v));
    this.index = new Map(Object.entries(index).filter(([, e]) => isEntry(e)));
  }

  get size() {
    return this.index.size;
  }

  has(key) {
    return this.index.has(key);
  }

  get(key) {
    const e = this.index.get(key);
    if (!e) return undefined;
    let bytes;
    try {
      bytes = readFileSync(path.join(this.dir, e.file));
    } catch (err) {
      this.warn(`local cloud: the stored file of ${key} cannot be read (${err.code ?? err.message})`);
      return undefined;
    }
    return { bytes, contentType: e.contentType, owner: e.owner };
  }

  set(key, { bytes, contentType, owner }) {
    const file = randomUUID();
    replaceFile(path.join(this.dir, file), bytes);
    this.put(key, { file, contentType, owner });
    return this;
  }

  /** Stores a finished file by linking it (copying where links are refused); the source stays. */
  adopt(key, source, { contentType, owner }) {
    const file = randomUUID();
    try {
      linkSync(source, path.join(this.dir, file));
    } catch {
      replaceFile(path.join(this.dir, file), readFileSync(source));
    }
    this.put(key, { file, contentType, owner });
    return this;
  }

  delete(key) {
    const e = this.index.get(key);
    if (!e) return false;
    this.index.delete(key);
    this.saveIndex();
    this.drop(e.file);
    return true;
  }

  keys() {
    return this.index.keys();
  }

  *entries() {
    for (const key of this.index.keys()) {
      const v = this.get(key);
      if (v) yield [key, v];
    }
  }

  [Symbol.iterator]() {
    return this.entries();
  }

  put(key, entry) {
    const old = this.index.get(key);
    this.index.set(key, entry);
    this.saveIndex();
    if (old) this.drop(old.file);
  }

  saveIndex() {
    this.files.write('objects', Object.fromEntries(this.index));
  }

  drop(file) {
    const p = path.join(this.dir, file);
    if (!existsSync(p)) return;
    try {
      unlinkSync(p);
    } catch (err) {
      this.warn(`local cloud: ${p} could not be removed (${err.code ?? err.message})`);
    }
  }
}
