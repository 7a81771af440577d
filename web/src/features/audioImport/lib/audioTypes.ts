// Which audio files an import takes, and the form a type is stored and uploaded in.

export const AUDIO_ACCEPT = '.mp3,.m4a,.wav,audio/mpeg,audio/mp4,audio/x-m4a,audio/wav,audio/x-wav';

const ACCEPTED = new Set(['audio/aac', 'audio/mp4', 'audio/mpeg', 'audio/wav', 'audio/x-m4a', 'audio/x-wav']);

const BY_EXTENSION: Record<string, string> = { m4a: 'audio/x-m4a', mp3: 'audio/mpeg', wav: 'audio/wav' };

/** The accepted type of a file, from its own type or else its name's extension; null when refused. */
export function acceptedAudioType(file: { type: string; name: string }): string | null {
  const type = file.type.trim().toLowerCase();
  if (ACCEPTED.has(type)) return type;
  const ext = /\.([^./\\]+)$/.exec(file.name)?.[1]?.toLowerCase() ?? '';
  return BY_EXTENSION[ext] ?? null;
}

export type ImportExt = 'mp3' | 'wav' | 'm4a';

export interface StoredAudioForm {
  ext: ImportExt;
  type: 'audio/mpeg' | 'audio/wav' | 'audio/mp4';
}

/** The extension and type an accepted type is kept under; null for any other type. */
export function storedAudioForm(type: string): StoredAudioForm | null {
  switch (type.trim().toLowerCase()) {
    case 'audio/mpeg':
      return { ext: 'mp3', type: 'audio/mpeg' };
    case 'audio/wav':
    case 'audio/x-wav':
      return { ext: 'wav', type: 'audio/wav' };
    case 'audio/mp4':
    case 'audio/x-m4a':
    case 'audio/aac':
      return { ext: 'm4a', type: 'audio/mp4' };
    default:
      return null;
  }
}

/** A file name with its extension replaced (or added). */
export function withExtension(name: string, ext: string): string {
  const dot = name.lastIndexOf('.');
  const base = dot > 0 ? name.slice(0, dot) : name;
  return `${base || 'audio'}.${ext}`;
}
