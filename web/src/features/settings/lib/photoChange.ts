// Replacing the therapist photo: shown at once from a local link, kept as before when storing fails.
import type { TherapistPhotoPatch } from '@/features/account';

export interface PhotoChangeDeps {
  show: (url: string | null) => void;
  localLink: (file: File) => string;
  revoke: (url: string) => void;
  save: (file: File) => Promise<TherapistPhotoPatch | null>;
  signedLink: (path: string, updatedAt: string) => Promise<string | null>;
}

/** The profile columns written, or null when the photo shown went back to `previous`. */
export async function replacePhoto(deps: PhotoChangeDeps, previous: string | null, file: File): Promise<TherapistPhotoPatch | null> {
  const local = deps.localLink(file);
  deps.show(local);
  let patch: TherapistPhotoPatch | null;
  try {
    patch = await deps.save(file);
  } catch {
    patch = null;
  }
  if (!patch) {
    deps.show(previous);
    deps.revoke(local);
    return null;
  }
  const signed = await deps.signedLink(patch.avatar_path, patch.avatar_updated_at).catch(() => null);
  // Without a signed link the local one stays on screen for this visit.
  if (signed) {
    deps.show(signed);
    deps.revoke(local);
  }
  return patch;
}
