// @vitest-environment node
// The project's own lint configuration keeps imports flowing one way; each fixture is linted as if it
// were the named file of the tree.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import { beforeAll, describe, expect, it } from 'vitest';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

const CASES: { name: string; file: string; code: string; rule: string | null }[] = [
  {
    name: 'a feature reaching into another feature',
    file: 'src/features/about/probe.ts',
    code: "import { familyOfPath } from '@/features/recording/lib/family';\nexport const probe = familyOfPath;\n",
    rule: 'import-x/no-restricted-paths',
  },
  {
    name: 'a page reaching into a feature',
    file: 'pages/probe.tsx',
    code: "import { useSessionMarker } from '@/features/auth/lib/useSessionMarker';\nexport const probe = useSessionMarker;\n",
    rule: 'import-x/no-restricted-paths',
  },
  {
    name: 'shared code importing a feature, even its index',
    file: 'src/lib/probe.ts',
    code: "import { familyOfPath } from '@/features/recording';\nexport const probe = familyOfPath;\n",
    rule: 'import-x/no-restricted-paths',
  },
  {
    name: 'a feature importing the shell',
    file: 'src/features/about/probe.ts',
    code: "import { installInputGuards } from '@/shell/guards';\nexport const probe = installInputGuards;\n",
    rule: 'import-x/no-restricted-paths',
  },
  {
    // The i18n index reads lib/storage: storage importing it back closes a loop.
    name: 'a cycle',
    file: 'src/lib/storage.ts',
    code: "import { readStoredLocale } from '@/i18n';\nexport const probe = readStoredLocale;\n",
    rule: 'import-x/no-cycle',
  },
  {
    name: 'climbing two folders instead of the alias',
    file: 'src/features/about/probe.ts',
    code: "import { readLocal } from '../../lib/storage';\nexport const probe = readLocal;\n",
    rule: 'no-restricted-imports',
  },
  {
    name: 'a wildcard re-export',
    file: 'src/features/about/probe.ts',
    code: "export * from './AboutDialog';\n",
    rule: 'no-restricted-syntax',
  },
  {
    name: "another feature's index",
    file: 'src/features/about/probe.ts',
    code: "import { familyOfPath } from '@/features/recording';\nexport const probe = familyOfPath;\n",
    rule: null,
  },
  {
    name: 'shared code from a page',
    file: 'pages/probe.tsx',
    code: "import { readLocal } from '@/lib/storage';\nexport const probe = readLocal;\n",
    rule: null,
  },
];

describe('import layers in the lint configuration', () => {
  let eslint: ESLint;
  beforeAll(() => {
    eslint = new ESLint({ cwd: webDir });
  });

  it.each(CASES)('$name', async ({ file, code, rule }) => {
    const [result] = await eslint.lintText(code, { filePath: path.join(webDir, file) });
    const rules = result.messages.map((m) => m.ruleId);
    if (rule) expect(rules).toContain(rule);
    else expect(result.messages).toEqual([]);
  }, 60_000);
});
