// Flags that answer true only the first time they are asked during one page load.

const asked = new Set<string>();

/** True the first time `name` is asked on this page, false afterwards. */
export function oncePerPage(name: string): boolean {
  if (asked.has(name)) return false;
  asked.add(name);
  return true;
}

export function resetOncePerPageForTests(): void {
  asked.clear();
}
