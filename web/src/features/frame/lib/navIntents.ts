// Navigation intents: any part of the front end asks for a section of the main page. The main page
// registers handlers; without one the intent becomes an address of the main page.
export type NavIntent =
  | { kind: 'nav'; section: string }
  | { kind: 'settings'; section: string }
  | { kind: 'addClient'; name?: string }
  | { kind: 'scheduleNew'; clientId: string }
  | { kind: 'scheduleSettings' }
  | { kind: 'upload' }
  | { kind: 'client'; id: string; tab?: string }
  | { kind: 'session'; id: string }
  | { kind: 'sharedSession'; id: string; share: string };

const enc = encodeURIComponent;

/** The address an intent opens when no handler of the main page takes it. */
export function intentAddress(i: NavIntent): string {
  switch (i.kind) {
    case 'nav':
      return `/?nav=${enc(i.section)}`;
    case 'settings':
      return `/?settings=1&section=${enc(i.section)}`;
    case 'addClient':
      return `/?addClient=${i.name ? enc(i.name) : '1'}`;
    case 'scheduleNew':
      return `/?nav=schedule&newFor=${enc(i.clientId)}`;
    case 'scheduleSettings':
      return '/?nav=schedule&scheduleSettings=1';
    case 'upload':
      return '/?upload=1';
    case 'client':
      return `/clients/${enc(i.id)}${i.tab ? `?tab=${enc(i.tab)}` : ''}`;
    case 'session':
      return `/sessions/${enc(i.id)}`;
    case 'sharedSession':
      return `/sessions/${enc(i.id)}?share=${enc(i.share)}&from=vaxo`;
  }
}

/** A handler answers true when it took the intent. */
export type IntentHandler = (i: NavIntent) => boolean;

export class NavIntents {
  private handlers = new Set<IntentHandler>();

  constructor(private readonly navigate: (address: string) => void) {}

  /** The main page's handler; the latest registered is asked first. Returns the unregister function. */
  register(h: IntentHandler): () => void {
    this.handlers.add(h);
    return () => this.handlers.delete(h);
  }

  open(i: NavIntent): void {
    for (const h of [...this.handlers].reverse()) if (h(i)) return;
    this.navigate(intentAddress(i));
  }
}

export function createIntents(navigate: (address: string) => void) {
  const intents = new NavIntents(navigate);
  return {
    intents,
    openNav: (section: string) => intents.open({ kind: 'nav', section }),
    openSettings: (section: string) => intents.open({ kind: 'settings', section }),
    openAddClient: (name?: string) => intents.open({ kind: 'addClient', name }),
    openScheduleNew: (clientId: string) => intents.open({ kind: 'scheduleNew', clientId }),
    openScheduleSettings: () => intents.open({ kind: 'scheduleSettings' }),
    openUpload: () => intents.open({ kind: 'upload' }),
    openClient: (id: string, tab?: string) => intents.open({ kind: 'client', id, tab }),
    openSession: (id: string) => intents.open({ kind: 'session', id }),
    openSharedSession: (id: string, share: string) => intents.open({ kind: 'sharedSession', id, share }),
  };
}
