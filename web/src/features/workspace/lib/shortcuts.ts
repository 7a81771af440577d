// The shell's keyboard layer: which command a key press asks for.

export type ShortcutCommand =
  | { kind: 'settings' }
  | { kind: 'palette' }
  | { kind: 'schedule' }
  | { kind: 'insights' }
  | { kind: 'addClient' }
  | { kind: 'client'; index: number };

export interface KeyInput {
  key: string;
  code?: string;
  metaKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
}

export interface ShortcutContext {
  mac: boolean;
  desktop: boolean;
  inTextField: boolean;
  /** A dialog or the palette is open. */
  overlayOpen: boolean;
  scheduleEnabled: boolean;
  realClients: number;
}

export function shortcutFor(e: KeyInput, ctx: ShortcutContext): ShortcutCommand | null {
  const key = e.key.toLowerCase();
  const primary = ctx.mac ? e.metaKey : e.ctrlKey;
  if (key === 'k' && (e.metaKey || e.ctrlKey) && !e.altKey) return { kind: 'palette' };
  if (primary && key === ',' && !ctx.inTextField) return { kind: 'settings' };
  const plain = !ctx.inTextField && !ctx.overlayOpen;
  if (primary && !e.altKey && !e.shiftKey && plain) {
    if (key === 's' && ctx.scheduleEnabled) return { kind: 'schedule' };
    if (key === 'i') return { kind: 'insights' };
  }
  // Client digits and the inline add: the primary modifier in the program, Alt in a browser.
  const mod = ctx.desktop ? primary && !e.altKey : e.altKey && !e.metaKey && !e.ctrlKey;
  if (!mod || ctx.overlayOpen) return null;
  const digit = /^Digit([0-9])$/.exec(e.code ?? '')?.[1] ?? (/^[0-9]$/.test(e.key) ? e.key : null);
  if (key === 'n' || e.code === 'KeyN') return ctx.inTextField ? null : { kind: 'addClient' };
  if (digit && digit !== '0') {
    const index = Number(digit) - 1;
    return index < Math.min(9, ctx.realClients) ? { kind: 'client', index } : null;
  }
  return null;
}

/** The label shown beside an item while the modifier is held. */
export function shortcutLabel(letter: string, opts: { mac: boolean; browserAlt?: boolean }): string {
  if (opts.browserAlt) return opts.mac ? `⌥${letter}` : `Alt+${letter}`;
  return opts.mac ? `⌘${letter}` : `Ctrl+${letter}`;
}
