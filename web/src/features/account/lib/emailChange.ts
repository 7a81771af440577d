// The signed-in user's e-mail address as the sign-in state reports it; a change of the same user's
// address (a confirmed e-mail change) is told once.

export interface SignedInAddress {
  userId: string;
  email: string;
}

/** The new address when the same user now has another one; null otherwise (including user changes). */
export function changedEmail(prev: SignedInAddress | null, next: SignedInAddress | null): string | null {
  if (!prev || !next || prev.userId !== next.userId) return null;
  if (!prev.email || !next.email || prev.email.toLowerCase() === next.email.toLowerCase()) return null;
  return next.email;
}
