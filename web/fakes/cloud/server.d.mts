export const FAKE_ANON_KEY: string;
export function startFakeCloud(options?: { port?: number; secret?: string; seed?: boolean }): Promise<{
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
    seed(name: string, uid: string, rows: Record<string, unknown>[]): void;
  };
  close(): Promise<void>;
}>;
