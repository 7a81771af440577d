import { createMemoryBus, createMemoryState, installFakeIpc } from '../../fakes/desktop/fake-ipc.js';

/** Installs the fake program transport on this test's window. */
export function fakeDesktop(options: Parameters<typeof installFakeIpc>[0] = {}) {
  const bus = options.bus ?? createMemoryBus();
  const state = options.state ?? createMemoryState();
  const installed = installFakeIpc({ label: 'main', ...options, bus, state, target: window });
  return { ...installed, bus, state };
}

export function noDesktop(): void {
  delete (window as { __VANTOR_IPC__?: unknown }).__VANTOR_IPC__;
}

export const flush = () => new Promise((r) => setTimeout(r, 0));
