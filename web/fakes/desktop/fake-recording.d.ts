export interface FakeRecordingProgram {
  commands: Record<string, (args: Record<string, unknown>, headers?: Record<string, string>) => unknown>;
  drafts: Record<string, unknown>[];
  files: Map<string, Uint8Array>;
  imported: Map<string, Uint8Array>;
  calls: Array<{ log?: string; report?: Record<string, unknown>; generation?: number }>;
  failNext(cmd: string, code: string, times?: number): void;
  addDraft(draft: Record<string, unknown>, bytes?: Uint8Array): void;
}
export function createFakeRecordingProgram(options?: {
  now?: () => number;
  emit?: (event: string, payload: unknown) => void;
}): FakeRecordingProgram;
