#!/usr/bin/env node
// Starts the fake cloud on loopback for local runs: node fakes/cloud/main.mjs [port]
import { startFakeCloud } from './server.mjs';

const port = Number(process.argv[2] ?? process.env.VANTOR_FAKE_CLOUD_PORT ?? 54329);
const cloud = await startFakeCloud({ port });
console.log(`fake cloud on ${cloud.url} (publishable key ${cloud.anonKey})`);
const stop = async () => {
  await cloud.close();
  process.exit(0);
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
