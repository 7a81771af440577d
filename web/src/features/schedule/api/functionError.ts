// The reason code of a failed server-function call, read from the error response's JSON body.

export async function functionReason(error: unknown, prefer: 'error' | 'code' = 'error'): Promise<string> {
  const ctx = (error as { context?: unknown } | null)?.context;
  if (typeof Response !== 'undefined' && ctx instanceof Response) {
    try {
      const j = (await ctx.clone().json()) as { error?: unknown; code?: unknown };
      const order = prefer === 'error' ? [j.error, j.code] : [j.code, j.error];
      for (const v of order) if (typeof v === 'string' && v) return v;
    } catch {
      /* not JSON */
    }
  }
  return prefer === 'code' && error instanceof Error && error.message ? error.message : 'failed';
}
