// A choice shown at once and written; when the write fails the previous value is shown again.

/** Shows `next`, writes it, and on failure shows `previous` again; true when the write succeeded. */
export async function writeRestoring<T>(previous: T, next: T, show: (value: T) => void, write: (value: T) => Promise<{ error: unknown }>): Promise<boolean> {
  show(next);
  let failed: boolean;
  try {
    failed = !!(await write(next)).error;
  } catch {
    failed = true;
  }
  if (failed) show(previous);
  return !failed;
}
