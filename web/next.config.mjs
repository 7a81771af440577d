// Static export: one HTML document per route, everything the pages load lives in out/.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { placeFfmpegCore } from './scripts/ffmpeg-core.mjs';

placeFfmpegCore(path.dirname(fileURLToPath(import.meta.url)));

/** @type {import('next').NextConfig} */
const config = {
  output: 'export',
  trailingSlash: true,
  // The end-to-end suite exports a second copy configured for the fake cloud.
  ...(process.env.VANTOR_WEB_OUT_DIR ? { distDir: process.env.VANTOR_WEB_OUT_DIR } : {}),
  reactStrictMode: true,
  images: { unoptimized: true },
  poweredByHeader: false,
  devIndicators: false,
  webpack(config, { isServer }) {
    // The FFmpeg worker imports its core from a local object address at run time; webpack must leave
    // that import() to the browser instead of turning it into a bundle lookup.
    config.module.rules.push({ test: /@ffmpeg[\\/]ffmpeg[\\/]dist[\\/]esm[\\/]worker\.js$/, parser: { import: false } });
    // Next makes Buffer a global for every browser script. Only the cloud client's storage part
    // names it, behind a typeof check with a browser fallback; without the global that polyfill
    // (7 KB of script) stays out of every window.
    if (!isServer) {
      for (const plugin of config.plugins) {
        if (plugin?.constructor?.name === 'ProvidePlugin' && plugin.definitions?.Buffer) delete plugin.definitions.Buffer;
      }
    }
    return config;
  },
  env: {
    NEXT_PUBLIC_VANTOR_VERSION: process.env.npm_package_version ?? '0.39.0',
  },
};
export default config;
