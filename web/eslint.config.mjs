import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import { importX } from 'eslint-plugin-import-x';
import { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';

const webDir = path.dirname(fileURLToPath(import.meta.url));

// Imports flow one way: shared code -> features -> the shell and the pages.
const SHARED = ['lib', 'ui', 'desktop', 'cloud', 'i18n', 'analytics', 'components', 'styles'].map((d) => `./src/${d}`);
const FEATURES = readdirSync(path.join(webDir, 'src/features'), { withFileTypes: true })
  .filter((d) => d.isDirectory())
  .map((d) => d.name);

/** The zones of import-x/no-restricted-paths that keep the layers apart. */
export function layerZones(features = FEATURES) {
  return [
    {
      target: SHARED,
      from: ['./src/features', './src/shell', './pages'],
      message: 'Shared code imports no feature, shell or page; move the piece it needs down into shared code.',
    },
    {
      target: './src/features',
      from: ['./src/shell', './pages'],
      message: 'A feature imports neither the shell nor a page.',
    },
    // Outside its own folder a feature is reached only through its index.ts.
    ...features.map((name) => ({
      target: ['./src/shell', './pages', ...features.filter((n) => n !== name).map((n) => `./src/features/${n}`)],
      from: `./src/features/${name}`,
      except: ['./index.ts'],
      message: `Use what @/features/${name} exports from its index.ts, not its internals.`,
    })),
  ];
}

export default tseslint.config(
  // public/ffmpeg: FFmpeg's core, copied in from node_modules by the page build.
  { ignores: ['node_modules/**', 'out/**', '.next/**', '.e2e-out/**', 'next-env.d.ts', 'test-results/**', 'public/ffmpeg/**'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'warn',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['src/**/*.{ts,tsx}', 'pages/**/*.{ts,tsx}'],
    plugins: { 'import-x': importX },
    settings: {
      // The TypeScript parser reads the imported files too, so cycles through .ts(x) files are seen.
      'import-x/extensions': ['.ts', '.tsx', '.js', '.mjs'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import-x/resolver-next': [createTypeScriptImportResolver({ project: path.join(webDir, 'tsconfig.json') })],
    },
    rules: {
      'import-x/no-restricted-paths': ['error', { basePath: webDir, zones: layerZones() }],
      'import-x/no-cycle': ['error', { ignoreExternal: true }],
      'no-restricted-imports': [
        'error',
        { patterns: [{ regex: '^\\.\\./\\.\\./', message: 'Leave the folder through the @/ alias.' }] },
      ],
      'no-restricted-syntax': [
        'error',
        { selector: 'ExportAllDeclaration', message: 'Export names one by one (no export *).' },
      ],
    },
  },
  {
    files: ['**/*.{js,mjs}'],
    languageOptions: {
      globals: {
        window: 'readonly', document: 'readonly', globalThis: 'readonly', BroadcastChannel: 'readonly',
        queueMicrotask: 'readonly', console: 'readonly', process: 'readonly', URL: 'readonly',
        setTimeout: 'readonly', clearTimeout: 'readonly', Buffer: 'readonly', fetch: 'readonly',
        TextEncoder: 'readonly', Response: 'readonly', Request: 'readonly', crypto: 'readonly', URLSearchParams: 'readonly',
        localStorage: 'readonly', requestAnimationFrame: 'readonly', getComputedStyle: 'readonly',
      },
    },
  },
);
