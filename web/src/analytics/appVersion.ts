import { isDesktopShell } from '@/desktop/shell';
import { loadAppPlugin } from '@/desktop/plugins';

const VERSION_RE = /^\d{1,4}\.\d{1,4}\.\d{1,4}(?:[-+][0-9A-Za-z.-]{1,32})?$/;
let accepted: string | null = null;

export function isValidAppVersion(v: unknown): v is string {
  return typeof v === 'string' && VERSION_RE.test(v.trim());
}

/** The program's version inside the shell ("unknown" when it does not answer in time), else "web-dev". */
export async function appVersion(): Promise<string> {
  if (!isDesktopShell()) return 'web-dev';
  if (accepted) return accepted;
  try {
    const app = await loadAppPlugin();
    if (!app) return 'unknown';
    const v = await Promise.race([
      app.getVersion(),
      new Promise<null>((r) => setTimeout(() => r(null), 2000)),
    ]);
    if (isValidAppVersion(v)) {
      accepted = v.trim();
      return accepted;
    }
  } catch {
    /* asked again next time */
  }
  return 'unknown';
}

export function resetAppVersionForTests(): void {
  accepted = null;
}
