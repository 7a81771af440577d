// A person's round picture, or their initials on a colour of their own while there is none.
import { useEffect, useState, type ComponentProps } from 'react';
import { cn } from '@/lib/classNames';

/** FNV-1a over the key; the hue of a client everywhere in the app. */
export function clientHue(key: string): number {
  const k = key.trim() || 'vantor-avatar';
  let h = 0x811c9dc5;
  for (const ch of new TextEncoder().encode(k)) {
    h ^= ch;
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h % 360;
}

/** The first letters of the first and the last word, upper-cased for the locale ("Anna Maria Petrova" -> "AP"). */
export function initials(name: string): string {
  // Brackets, quotes and dashes are no initials: each word gives its first letter or digit.
  const first = (w: string) => /[\p{L}\p{N}]/u.exec(w)?.[0] ?? '';
  const words = name.trim().split(/\s+/).filter((w) => first(w) !== '');
  if (words.length === 0) return '';
  return (words.length === 1 ? first(words[0]) : first(words[0]) + first(words[words.length - 1])).toLocaleUpperCase();
}

export interface AvatarProps extends Omit<ComponentProps<'span'>, 'children'> {
  name: string;
  /** What the colour follows (a client's id); the name when absent. */
  colorKey?: string;
  size?: number;
  picture?: string | null;
}

export function Avatar({ colorKey, name, size = 40, picture, className, style, ...rest }: AvatarProps) {
  const [failed, setFailed] = useState(false);
  useEffect(() => setFailed(false), [picture]);
  const hue = clientHue(colorKey || name);
  const text = initials(name);
  const showPicture = !!picture && !failed;
  return (
    <span
      className={cn('vt-avatar', className)}
      data-hue={hue}
      aria-hidden="true"
      {...rest}
      style={{
        width: size,
        height: size,
        fontSize: Math.max(10, Math.round(0.36 * size)),
        lineHeight: `${Math.max(12, Math.round(0.45 * size))}px`,
        background: `hsl(${hue} var(--vt-avatar-s, 55%) var(--vt-avatar-l, 88%))`,
        color: `hsl(${hue} 45% 30%)`,
        boxShadow: showPicture ? undefined : `inset 0 0 0 1px hsl(${hue} 45% 70%)`,
        ...style,
      }}
    >
      {showPicture ? (
        <img src={picture ?? undefined} alt="" loading="lazy" decoding="async" draggable={false} onError={() => setFailed(true)} />
      ) : text ? (
        text
      ) : (
        <svg width={Math.max(14, Math.round(0.4 * size))} height={Math.max(14, Math.round(0.4 * size))} viewBox="0 0 24 24" aria-hidden="true">
          <circle cx="12" cy="8" r="4" fill="currentColor" />
          <path d="M4 21c0-4.4 3.6-7 8-7s8 2.6 8 7" fill="currentColor" />
        </svg>
      )}
    </span>
  );
}
