// The update check the updater offers the rest of the page (the assistant's "check for updates");
// none while no updater runs in this window.
export type UpdateCheck = () => Promise<string>;

let registered: UpdateCheck | null = null;

export function registerUpdateCheck(check: UpdateCheck): () => void {
  registered = check;
  return () => {
    if (registered === check) registered = null;
  };
}

export function registeredUpdateCheck(): UpdateCheck | null {
  return registered;
}
