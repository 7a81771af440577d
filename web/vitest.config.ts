import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  resolve: {
    // The one alias of the front end's own code, as tsconfig.json defines it.
    alias: [{ find: /^@\//, replacement: fileURLToPath(new URL('./src/', import.meta.url)) }],
  },
  test: {
    environment: 'jsdom',
    include: ['tests/unit/**/*.test.{ts,tsx}'],
    setupFiles: ['tests/unit/setup.ts'],
    restoreMocks: true,
    pool: 'threads',
    // Generous bounds: they catch hangs, and a loaded CI machine must not turn slowness into failures.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
