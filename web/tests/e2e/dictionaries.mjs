// The locale dictionaries in Node, for checks against rendered pages: each file of src/i18n is
// transpiled on its own into a temporary folder (the dictionaries import nothing else at run time).
import { mkdtempSync, mkdirSync, readdirSync, rmSync, statSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import ts from 'typescript';
import { webDir } from './setup.mjs';

const SRC = path.join(webDir, 'src');
const I18N = path.join(SRC, 'i18n');

function listTs(dir) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name);
    if (statSync(full).isDirectory()) return listTs(full);
    return name.endsWith('.ts') ? [full] : [];
  });
}

/** An import of one transpiled file, pointed at its transpiled neighbour. */
function rewrite(spec, from) {
  if (!spec.startsWith('@/') && !spec.startsWith('.')) return spec;
  const target = spec.startsWith('@/') ? path.join(SRC, spec.slice(2)) : path.resolve(path.dirname(from), spec);
  const file = existsSync(`${target}.ts`) ? `${target}.ts` : path.join(target, 'index.ts');
  let rel = path.relative(path.dirname(from), file).replace(/\.ts$/, '.mjs');
  if (!rel.startsWith('.')) rel = `./${rel}`;
  return rel;
}

let loaded = null;

/** Every locale's dictionary as written (not typeset): { en, ru, ... }. */
export async function loadDictionaries() {
  if (loaded) return loaded;
  const out = mkdtempSync(path.join(tmpdir(), 'vantor-i18n-'));
  try {
    for (const file of listTs(I18N)) {
      const source = readFileSync(file, 'utf8').replace(/(from\s+|import\s*\(\s*)(['"])([^'"]+)\2/g, (_, lead, q, spec) => `${lead}${q}${rewrite(spec, file)}${q}`);
      const js = ts.transpileModule(source, { compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 } }).outputText;
      const dest = path.join(out, path.relative(SRC, file)).replace(/\.ts$/, '.mjs');
      mkdirSync(path.dirname(dest), { recursive: true });
      writeFileSync(dest, js);
    }
    const locales = readdirSync(path.join(I18N, 'locales')).filter((d) => statSync(path.join(I18N, 'locales', d)).isDirectory());
    const dicts = {};
    for (const code of locales) {
      const mod = await import(pathToFileURL(path.join(out, 'i18n', 'locales', code, 'index.mjs')).href);
      dicts[code] = mod[code];
    }
    loaded = dicts;
    return dicts;
  } finally {
    rmSync(out, { recursive: true, force: true });
  }
}
