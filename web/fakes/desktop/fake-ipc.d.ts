export interface FakeControl {
  label: string;
  calls: Array<{ cmd: string; args: unknown; headers: Record<string, string> | null }>;
  setCommand(cmd: string, answer: unknown): void;
  programEmit(event: string, payload: unknown, targetLabel?: string): void;
  state(): Record<string, unknown>;
  patchState(patch: Record<string, unknown>): void;
  listenerCount(event: string): number;
  geometry(): { x: number; y: number; width: number; height: number; scale: number };
}
export interface FakeBus {
  post(m: unknown): void;
  subscribe(cb: (m: unknown) => void): () => void;
}
export interface FakeState {
  read(): Record<string, unknown>;
  write(s: Record<string, unknown>): void;
}
export function installFakeIpc(options?: {
  label?: string;
  commands?: Record<string, unknown>;
  launchUrls?: string[];
  bus?: FakeBus;
  state?: FakeState;
  target?: object;
  geometry?: Partial<{ x: number; y: number; width: number; height: number; scale: number }>;
}): { transport: import('@/desktop/transport').IpcTransport; control: FakeControl };
export function createMemoryBus(): FakeBus;
export function createMemoryState(initial?: Record<string, unknown>): FakeState;
