// The new address of an e-mail change.
export type EmailProblem = 'invalid_email' | 'same_email';

const ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** One "@", a dot in the domain, no blanks. */
export function looksLikeEmail(value: string): boolean {
  return ADDRESS.test(value);
}

/** Null when the trimmed address may be sent; it must differ from the current one in more than case. */
export function checkNewEmail(current: string, next: string): EmailProblem | null {
  const v = next.trim();
  if (!looksLikeEmail(v)) return 'invalid_email';
  if (v.toLowerCase() === current.trim().toLowerCase()) return 'same_email';
  return null;
}
