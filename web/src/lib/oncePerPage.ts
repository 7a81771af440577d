// One flag per page load, shared by every announcement dialog so that at most one of them opens.

let asked = false;

/** True the first time it is asked on this page, false afterwards. */
export function oncePerPage(): boolean {
  if (asked) return false;
  asked = true;
  return true;
}

export function resetOncePerPageForTests(): void {
  asked = false;
}
