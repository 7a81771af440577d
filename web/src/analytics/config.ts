// Analytics settings come from the build; tests may replace them.

export interface AnalyticsConfig {
  key: string;
  host: string;
  debug: boolean;
}

let override: AnalyticsConfig | null = null;

export function analyticsConfig(): AnalyticsConfig | null {
  const c = override ?? {
    key: process.env.NEXT_PUBLIC_VANTOR_ANALYTICS_KEY ?? '',
    host: process.env.NEXT_PUBLIC_VANTOR_ANALYTICS_HOST ?? '',
    debug: process.env.NEXT_PUBLIC_VANTOR_ANALYTICS_DEBUG === '1',
  };
  return c.key && c.host ? c : null;
}

export function setAnalyticsConfigForTests(c: AnalyticsConfig | null): void {
  override = c;
}

export function debugLog(prefix: '[analytics]' | '[flags]', ...args: unknown[]): void {
  if (analyticsConfig()?.debug) console.log(prefix, ...args);
}
