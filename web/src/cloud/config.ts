// The cloud service's build settings; anything that looks like a placeholder counts as absent.

export interface CloudConfig {
  url: string;
  key: string;
}

const PLACEHOLDERS = ['example.supabase.co', 'fake-key', 'your-project-ref', 'your-supabase-anon-key'];

export function isUsableCloudConfig(url: string | undefined, key: string | undefined): boolean {
  if (!url || !key) return false;
  return !PLACEHOLDERS.some((p) => url.includes(p) || key.includes(p));
}

export function cloudConfig(): CloudConfig | null {
  const url = process.env.NEXT_PUBLIC_VANTOR_SUPABASE_URL;
  const key = process.env.NEXT_PUBLIC_VANTOR_SUPABASE_KEY;
  return isUsableCloudConfig(url, key) ? { url: url!, key: key! } : null;
}

/** The first label of the service's host name, as the client library names its storage keys. */
export function projectRef(url: string): string {
  try {
    return new URL(url).hostname.split('.')[0] ?? '';
  } catch {
    return '';
  }
}

/** Where the client library keeps the signed-in session. */
export function sessionStorageKey(url: string): string {
  return `sb-${projectRef(url)}-auth-token`;
}
