// Past recordings found in a Zoom recordings folder (through the program, or a folder chosen in the
// browser) or among files chosen one by one.
import { invoke } from '@/desktop';
import { acceptedAudioType } from './audioTypes';
import type { AudioSource, Recording } from './grouping';
import { fileRangeReader, readMp4Info, type RangeReader } from './mp4Header';
import { parseMeetingFolder, participantName } from './zoomNames';

export interface ZoomScan {
  root: string;
  folders: { name: string; files: { rel: string; name: string; size: number }[] }[];
}

const AUDIO_RECORD = 'audio record';
const EXTENSIONS = /\.(mp3|m4a|wav)$/i;

/** The program's scan of the Zoom folder (pick: a folder the user chooses); null when the picker was cancelled. */
export async function scanZoomFolder(pick: boolean): Promise<ZoomScan | null> {
  const r = await invoke<ZoomScan | null>('zoom_scan', { pick });
  if (!r) return null;
  return { root: String(r.root), folders: Array.isArray(r.folders) ? r.folders : [] };
}

function bytesOf(v: unknown): Uint8Array {
  if (v instanceof Uint8Array) return v;
  if (v instanceof ArrayBuffer) return new Uint8Array(v);
  if (Array.isArray(v)) return Uint8Array.from(v as number[]);
  throw new Error('zoom_read gave no bytes');
}

export function zoomRangeReader(root: string, rel: string): RangeReader {
  return async (offset, length) => bytesOf(await invoke('zoom_read', { root, rel, offset, length }));
}

/** A whole file of the scanned folder, typed by its extension. */
export async function readZoomFile(root: string, rel: string, name: string): Promise<File> {
  const bytes = bytesOf(await invoke('zoom_read', { root, rel })) as Uint8Array<ArrayBuffer>;
  const ext = /\.([^.]+)$/.exec(name)?.[1]?.toLowerCase();
  const type = ext === 'mp3' ? 'audio/mpeg' : ext === 'wav' ? 'audio/wav' : 'audio/mp4';
  return new File([bytes], name, { type });
}

interface Entry {
  name: string;
  inAudioRecord: boolean;
  read: RangeReader;
  size: number;
  audio: AudioSource;
  modifiedMs: number | null;
}

type Ids = () => string;

export function idCounter(): Ids {
  let n = 0;
  return () => `rec-${++n}`;
}

async function meetingRecordings(folderName: string, entries: Entry[], ids: Ids, nowMs: number): Promise<Recording[]> {
  const meeting = parseMeetingFolder(folderName);
  const participants = [
    ...new Set(entries.filter((e) => e.inAudioRecord).map((e) => participantName(e.name)).filter((n): n is string => !!n)),
  ];
  const outside = entries.filter((e) => !e.inAudioRecord);
  const mixed = outside.filter((e) => /^audio.*\.m4a$/i.test(e.name));
  const audio = mixed.length > 0 ? mixed : outside;
  const out: Recording[] = [];
  for (const e of audio) {
    const info = /\.(m4a|mp4)$/i.test(e.name) ? await readMp4Info(e.read, e.size, nowMs) : { createdMs: null, durationSeconds: null };
    const start = audio.length === 1 && meeting ? meeting.startMs : (info.createdMs ?? meeting?.startMs ?? null);
    if (start === null) continue;
    out.push({ id: ids(), startMs: start, durationSeconds: info.durationSeconds, topic: meeting?.topic ?? null, participants, audio: e.audio });
  }
  return out;
}

export async function recordingsFromScan(scan: ZoomScan, ids: Ids, nowMs = Date.now()): Promise<Recording[]> {
  const out: Recording[] = [];
  for (const folder of scan.folders) {
    const entries: Entry[] = folder.files
      .filter((f) => EXTENSIONS.test(f.name))
      .map((f) => ({
        name: f.name,
        inAudioRecord: f.rel.toLowerCase().split('/').slice(0, -1).includes(AUDIO_RECORD),
        read: zoomRangeReader(scan.root, f.rel),
        size: f.size,
        audio: { kind: 'native', root: scan.root, rel: f.rel, name: f.name, size: f.size },
        modifiedMs: null,
      }));
    out.push(...(await meetingRecordings(folder.name, entries, ids, nowMs)));
  }
  return out;
}

function fileEntry(file: File, inAudioRecord: boolean): Entry {
  return { name: file.name, inAudioRecord, read: fileRangeReader(file), size: file.size, audio: { kind: 'file', file }, modifiedMs: file.lastModified || null };
}

/** Files of a folder chosen in the browser, grouped by meeting folder as the program's scan does. */
export async function recordingsFromFolderFiles(files: File[], ids: Ids, nowMs = Date.now()): Promise<Recording[]> {
  const folders = new Map<string, Entry[]>();
  for (const file of files) {
    if (!acceptedAudioType(file)) continue;
    const dirs = (file.webkitRelativePath || file.name).split('/').slice(0, -1);
    const inAudioRecord = dirs.length > 0 && dirs[dirs.length - 1].toLowerCase() === AUDIO_RECORD;
    const folderDirs = inAudioRecord ? dirs.slice(0, -1) : dirs;
    const folderKey = folderDirs.join('/');
    folders.set(folderKey, [...(folders.get(folderKey) ?? []), fileEntry(file, inAudioRecord)]);
  }
  const out: Recording[] = [];
  for (const [folder, entries] of folders) out.push(...(await meetingRecordings(folder.split('/').pop() ?? '', entries, ids, nowMs)));
  return out;
}

/** Loose files: each is a recording of its own, started at its MP4 creation time or its modification time. */
export async function recordingsFromFiles(files: File[], ids: Ids, nowMs = Date.now()): Promise<Recording[]> {
  const out: Recording[] = [];
  for (const file of files) {
    if (!acceptedAudioType(file)) continue;
    const e = fileEntry(file, false);
    const info = /\.(m4a|mp4)$/i.test(file.name) ? await readMp4Info(e.read, e.size, nowMs) : { createdMs: null, durationSeconds: null };
    const start = info.createdMs ?? e.modifiedMs;
    if (start === null) continue;
    out.push({ id: ids(), startMs: start, durationSeconds: info.durationSeconds ?? null, topic: null, participants: [], audio: e.audio });
  }
  return out;
}
