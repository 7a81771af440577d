// Client colours of calendar items: a hue per client, with per-role saturation and lightness.

const FNV_OFFSET = 0x811c9dc5;
const FNV_PRIME = 0x01000193;

/** FNV-1a over the code points of the trimmed key, modulo 360. */
export function eventHue(key: string | null | undefined): number {
  const k = (key ?? '').trim() || 'vantor-avatar';
  let h = FNV_OFFSET;
  for (const ch of k) {
    h ^= ch.codePointAt(0) as number;
    h = Math.imul(h, FNV_PRIME) >>> 0;
  }
  return h % 360;
}

export type EventRole = 'background' | 'border' | 'accent' | 'tentative' | 'text' | 'avatarBackground' | 'avatarBorder';

const PALETTE: Record<EventRole, { light: [number, number]; dark: [number, number] }> = {
  background: { light: [70, 95], dark: [30, 20] },
  border: { light: [60, 87], dark: [30, 30] },
  accent: { light: [52, 25], dark: [55, 65] },
  tentative: { light: [40, 40], dark: [45, 60] },
  text: { light: [52, 25], dark: [55, 84] },
  avatarBackground: { light: [70, 88], dark: [30, 28] },
  avatarBorder: { light: [50, 80], dark: [30, 38] },
};

export function eventColor(hue: number, role: EventRole, dark: boolean): string {
  const [s, l] = PALETTE[role][dark ? 'dark' : 'light'];
  return `hsl(${hue} ${s}% ${l}%)`;
}
