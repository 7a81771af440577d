// The browser's database of recordings made here: metas and 5-second PCM chunks, kept until uploaded.

export const DB_NAME = 'vantor-web-recordings';
const METAS = 'recordings';
const CHUNKS = 'chunks';

export interface RecordingMeta {
  id: string;
  therapistId: string;
  clientId: string;
  startedAt: number;
  sampleRate: number;
  channels: 1 | 2;
  notes?: string[];
}

export interface RecordingChunk {
  recordingId: string;
  seq: number;
  data: ArrayBuffer;
}

function done<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

function finished(tx: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

export function openRecordingDb(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open(DB_NAME, 1);
    req.onupgradeneeded = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains(METAS)) db.createObjectStore(METAS, { keyPath: 'id' });
      if (!db.objectStoreNames.contains(CHUNKS)) db.createObjectStore(CHUNKS, { keyPath: ['recordingId', 'seq'] });
    };
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

async function withStore<T>(names: string[], mode: IDBTransactionMode, work: (tx: IDBTransaction) => Promise<T> | T): Promise<T> {
  const db = await openRecordingDb();
  try {
    const tx = db.transaction(names, mode);
    const out = await work(tx);
    await finished(tx);
    return out;
  } finally {
    db.close();
  }
}

export function putMeta(meta: RecordingMeta): Promise<void> {
  return withStore([METAS], 'readwrite', (tx) => void tx.objectStore(METAS).put(meta));
}

export function putChunk(chunk: RecordingChunk): Promise<void> {
  return withStore([CHUNKS], 'readwrite', (tx) => void tx.objectStore(CHUNKS).put(chunk));
}

export function listMetas(): Promise<RecordingMeta[]> {
  return withStore([METAS], 'readonly', (tx) => done(tx.objectStore(METAS).getAll() as IDBRequest<RecordingMeta[]>));
}

export function readChunks(id: string): Promise<RecordingChunk[]> {
  return withStore([CHUNKS], 'readonly', (tx) =>
    done(tx.objectStore(CHUNKS).getAll(IDBKeyRange.bound([id, 0], [id, Number.MAX_SAFE_INTEGER])) as IDBRequest<RecordingChunk[]>),
  );
}

export function deleteRecordingData(id: string): Promise<void> {
  return withStore([METAS, CHUNKS], 'readwrite', (tx) => {
    tx.objectStore(METAS).delete(id);
    tx.objectStore(CHUNKS).delete(IDBKeyRange.bound([id, 0], [id, Number.MAX_SAFE_INTEGER]));
  });
}

/** Recording ids that have chunks. */
export function chunkOwners(): Promise<string[]> {
  return withStore([CHUNKS], 'readonly', async (tx) => {
    const keys = (await done(tx.objectStore(CHUNKS).getAllKeys())) as [string, number][];
    return [...new Set(keys.map((k) => k[0]))];
  });
}
