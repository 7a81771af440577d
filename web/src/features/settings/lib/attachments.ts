// Files attached to a feedback message: how many, which, how large, and the names they are stored under.
export const MAX_ATTACHMENTS = 10;
export const MAX_ATTACHMENT_BYTES = 25 * 1024 * 1024;
export const ATTACHMENT_TYPES = 'image/*,application/pdf,text/plain,video/mp4,video/quicktime';
const NAME_KEEP = 80;

export type FileLike = { name: string; size: number; type: string };

/** Anything but ASCII letters, digits, ".", "_" and "-" becomes "_"; the last 80 characters stay. */
export function attachmentName(name: string): string {
  const safe = [...name].map((ch) => (/^[A-Za-z0-9._-]$/.test(ch) ? ch : '_')).join('');
  const kept = safe.slice(-NAME_KEEP);
  return kept || 'file';
}

/** Where one attachment of a message sent at `sentAtMs` is stored; the time and index keep names apart. */
export function attachmentPath(userId: string, sentAtMs: number, index: number, name: string): string {
  return `${userId}/${sentAtMs}-${index}-${attachmentName(name)}`;
}

export function acceptedType(type: string): boolean {
  return ATTACHMENT_TYPES.split(',').some((t) => (t.endsWith('/*') ? type.startsWith(t.slice(0, -1)) : type === t));
}

export type AddResult<F extends FileLike> = { files: F[]; tooMany: boolean; tooLarge: number; wrongType: number };

/** Adds chosen files: wrong types and files over 25 MB are refused here, before any upload; at most 10 stay. */
export function addAttachments<F extends FileLike>(current: readonly F[], chosen: readonly F[]): AddResult<F> {
  const files = [...current];
  let tooMany = false;
  let tooLarge = 0;
  let wrongType = 0;
  for (const f of chosen) {
    if (!acceptedType(f.type)) wrongType += 1;
    else if (f.size > MAX_ATTACHMENT_BYTES) tooLarge += 1;
    else if (files.length >= MAX_ATTACHMENTS) tooMany = true;
    else files.push(f);
  }
  return { files, tooMany, tooLarge, wrongType };
}
