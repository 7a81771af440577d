// Which client files are accepted, as what family and MIME type, and how large each kind may be.

export type FileFamily = 'spreadsheet' | 'document' | 'image' | 'audio' | 'unsupported';

const FAMILY_BY_EXT: Readonly<Record<string, FileFamily>> = {
  csv: 'spreadsheet',
  doc: 'document',
  docx: 'document',
  pdf: 'document',
  txt: 'document',
  jpeg: 'image',
  jpg: 'image',
  png: 'image',
  m4a: 'audio',
  mp3: 'audio',
  wav: 'audio',
};

export const MIME_BY_EXT: Readonly<Record<string, string>> = {
  csv: 'text/csv',
  doc: 'application/msword',
  docx: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  jpeg: 'image/jpeg',
  jpg: 'image/jpeg',
  m4a: 'audio/x-m4a',
  mp3: 'audio/mpeg',
  pdf: 'application/pdf',
  png: 'image/png',
  txt: 'text/plain',
  wav: 'audio/wav',
};

const ACCEPTED_MIME: Readonly<Record<string, readonly string[]>> = {
  csv: ['application/csv', 'application/vnd.ms-excel', 'text/csv'],
  m4a: ['audio/aac', 'audio/mp4', 'audio/x-m4a'],
  wav: ['audio/wav', 'audio/x-wav'],
};

export const VIDEO_EXTENSIONS: readonly string[] = ['mp4', 'mov', 'm4v', 'webm'];
export const AUDIO_PICKER_ACCEPT = '.m4a,.mp3,.wav,.mp4,.mov,.m4v,.webm,audio/*,video/*';

export const AUDIO_LIMIT = 1_073_741_824;
export const IMAGE_LIMIT = 26_214_400;
export const TEXT_LIMIT = 10_485_760;
export const OTHER_LIMIT = 52_428_800;
const TEXT_MIMES = ['text/plain', 'text/csv', 'application/csv', 'application/vnd.ms-excel'];

export function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : '';
}

export function isVideo(name: string, mime: string): boolean {
  return VIDEO_EXTENSIONS.includes(extensionOf(name)) || mime.toLowerCase().startsWith('video/');
}

export function familyOf(name: string, mime: string): FileFamily {
  if (isVideo(name, mime)) return 'audio';
  return FAMILY_BY_EXT[extensionOf(name)] ?? 'unsupported';
}

/** The browser's MIME type when it is one accepted for the extension, else the extension's own. */
export function mimeFor(name: string, browserMime: string): string {
  const ext = extensionOf(name);
  const own = MIME_BY_EXT[ext];
  if (!own) return browserMime;
  const accepted = ACCEPTED_MIME[ext] ?? [own];
  return accepted.includes(browserMime.toLowerCase()) ? browserMime.toLowerCase() : own;
}

export function sizeLimit(mime: string): number {
  const m = mime.toLowerCase();
  if (m.startsWith('audio/') || m.startsWith('video/')) return AUDIO_LIMIT;
  if (m.startsWith('image/')) return IMAGE_LIMIT;
  if (TEXT_MIMES.includes(m)) return TEXT_LIMIT;
  return OTHER_LIMIT;
}

/** The extension the desktop import takes for an audio MIME type, or null when it takes none. */
export function importExtension(mime: string): 'mp3' | 'wav' | 'm4a' | null {
  const m = mime.toLowerCase();
  if (m === 'audio/mpeg') return 'mp3';
  if (m === 'audio/wav' || m === 'audio/x-wav') return 'wav';
  if (m === 'audio/mp4' || m === 'audio/x-m4a' || m === 'audio/aac') return 'm4a';
  return null;
}

/** A name shortened to 48 characters: the extension kept, the stem cut in its middle (60 % head). */
export function shortName(name: string, max = 48): string {
  if (name.length <= max) return name;
  const dot = name.lastIndexOf('.');
  const ext = dot > 0 && name.length - dot <= 10 ? name.slice(dot) : '';
  const stem = ext ? name.slice(0, dot) : name;
  const room = max - ext.length - 1;
  const head = Math.ceil(room * 0.6);
  return `${stem.slice(0, head)}…${stem.slice(stem.length - (room - head))}${ext}`;
}
