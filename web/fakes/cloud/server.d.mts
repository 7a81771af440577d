export const FAKE_ANON_KEY: string;
export interface FakeCloudMail {
  kind: string;
  email: string;
  link: string;
}
export function startFakeCloud(options?: {
  port?: number;
  secret?: string;
  seed?: boolean;
  dataDir?: string;
  onMail?: (mail: FakeCloudMail) => void;
  controls?: boolean;
  processUploads?: boolean;
  processStepMs?: number;
  warn?: (line: string) => void;
}): Promise<{
  url: string;
  port: number;
  anonKey: string;
  secret: string;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any -- test inspection of the fake's records
  outbox: any[];
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  calls: any[];
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  storage: Map<string, any>;
  tables: {
    // eslint-disable-next-line @typescript-eslint/no-explicit-any
    visible(name: string, uid: string): any[];
    // eslint-disable-next-line @typescript-eslint/no-explicit-any
    table(name: string): any[];
    // eslint-disable-next-line @typescript-eslint/no-explicit-any
    seed(name: string, owner: string, rows: any[]): void;
  };
  setClock(fn: () => number): void;
  /** Realtime channels joined now. */
  realtimeChannels(): number;
  makeUser(email: string, meta?: Record<string, unknown>): { id: string; email: string; password?: string };
  /** The function's next `times` streamed answers send their steps only and stay open. */
  hold(name: string, times?: number): void;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  seedState: { admins: Set<string>; wizardDrafts: Map<string, { answers: any; photo: string | null; saves: { profile: any; settings: any }[] }>; vocabPack: any; feedback: any[]; feedbackLinks: Map<string, { token: string; active: boolean }>; referrals: Map<string, Record<string, unknown>>; flags: Record<string, boolean | string>; tusBase: string | null };
  close(): Promise<void>;
}>;
