// Records a session in the browser itself: microphone (and a shared tab's audio online) through the
// worklet "vantor-pcm-tap", kept in the browser's database every 5 s, a WAV file at the stop.
import { getSupabaseClient } from '@/cloud/client';
import { pcmTapSource, type PcmBatch } from './pcmBatcher';
import { chunkOwners, deleteRecordingData, listMetas, putChunk, putMeta, readChunks, type RecordingMeta } from './recordingDb';
import { wavBlob } from './wav';

const FLUSH_MS = 5_000;
const SILENT_AFTER_MS = 8_000;
const SOUND_PEAK = 0.002;
const DRAIN_WAIT_MS = 1_000;
const LOCK_PREFIX = 'vantor-web-recording:';

export type RecordingMode = 'room' | 'online';

export type BrowserRecordingState =
  | { phase: 'idle' }
  | {
      phase: 'recording';
      meta: RecordingMeta;
      client: { id: string; label: string };
      paused: boolean;
      elapsedBeforeMs: number;
      runStartedAt: number | null;
      mode: RecordingMode;
      hasSystemAudio: boolean;
      systemAudioLost: boolean;
      micSilent: boolean;
    };

export class BrowserRecordingError extends Error {
  constructor(public readonly code: 'already_recording' | 'unsupported' | 'cancelled' | 'mic_denied' | 'failed') {
    super(code);
    this.name = 'BrowserRecordingError';
  }
}

export function elapsedMs(state: BrowserRecordingState, now = performance.now()): number {
  if (state.phase !== 'recording') return 0;
  return state.elapsedBeforeMs + (state.runStartedAt === null ? 0 : now - state.runStartedAt);
}

interface Live {
  ctx: AudioContext;
  node: AudioWorkletNode;
  streams: MediaStream[];
  parts: Int16Array[];
  pending: Int16Array[];
  seq: number;
  flush: ReturnType<typeof setInterval>;
  watchdog: ReturnType<typeof setInterval>;
  lastBatchAt: number;
  lastSoundAt: number;
  releaseLock: () => void;
  wake: WakeLockSentinel | null;
  onVisible: () => void;
  drained: ((b: PcmBatch) => void) | null;
}

/** Held locks of this origin's pages, by name; an empty set when the browser cannot tell. */
async function heldLocks(): Promise<Set<string>> {
  try {
    const q = await navigator.locks.query();
    return new Set([...(q.held ?? []), ...(q.pending ?? [])].map((l) => l.name ?? ''));
  } catch {
    return new Set();
  }
}

function takeLock(id: string): Promise<() => void> {
  return new Promise((resolve) => {
    if (!navigator.locks) return resolve(() => undefined);
    void navigator.locks.request(`${LOCK_PREFIX}${id}`, () => new Promise<void>((release) => resolve(release))).catch(() => resolve(() => undefined));
  });
}

export class BrowserRecorder {
  private state: BrowserRecordingState = { phase: 'idle' };
  private starting = false;
  private live: Live | null = null;
  private listeners = new Set<(s: BrowserRecordingState) => void>();
  private askMode: (() => Promise<RecordingMode | null>) | null = null;

  getState(): BrowserRecordingState {
    return this.state;
  }
  subscribe(cb: (s: BrowserRecordingState) => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }
  /** The mode dialog registers here while mounted; without it recordings are "room". */
  setModeAsker(ask: (() => Promise<RecordingMode | null>) | null): void {
    this.askMode = ask;
  }
  private publish(next: BrowserRecordingState): void {
    this.state = next;
    for (const cb of Array.from(this.listeners)) cb(next);
  }
  private patch(p: Partial<Extract<BrowserRecordingState, { phase: 'recording' }>>): void {
    if (this.state.phase === 'recording') this.publish({ ...this.state, ...p });
  }

  async start(client: { id: string; label: string }): Promise<void> {
    if (this.state.phase === 'recording' || this.starting) throw new BrowserRecordingError('already_recording');
    if (!navigator.mediaDevices?.getUserMedia || typeof AudioWorkletNode === 'undefined') throw new BrowserRecordingError('unsupported');
    this.starting = true;
    const streams: MediaStream[] = [];
    const endAll = () => streams.forEach((s) => s.getTracks().forEach((t) => t.stop()));
    try {
      let mode: RecordingMode = 'room';
      if (typeof navigator.mediaDevices.getDisplayMedia === 'function' && this.askMode) {
        const answer = await this.askMode();
        if (!answer) throw new BrowserRecordingError('cancelled');
        mode = answer;
      }
      let tab: MediaStream | null = null;
      if (mode === 'online') {
        try {
          tab = await navigator.mediaDevices.getDisplayMedia({ video: true, audio: true });
          streams.push(tab);
          if (tab.getAudioTracks().length === 0) {
            endAll();
            streams.length = 0;
            tab = null;
          }
        } catch {
          tab = null;
        }
      }
      const room = mode === 'room';
      let mic: MediaStream;
      try {
        mic = await navigator.mediaDevices.getUserMedia({
          audio: { echoCancellation: !room, noiseSuppression: !room, autoGainControl: !room, channelCount: 1 },
        });
        streams.push(mic);
      } catch (e) {
        const name = (e as { name?: string })?.name;
        throw new BrowserRecordingError(name === 'NotAllowedError' || name === 'SecurityError' ? 'mic_denied' : 'failed');
      }
      const channels: 1 | 2 = tab ? 2 : 1;
      let ctx: AudioContext;
      try {
        ctx = new AudioContext({ sampleRate: 16_000 });
      } catch {
        ctx = new AudioContext();
      }
      let node: AudioWorkletNode;
      try {
        const url = URL.createObjectURL(new Blob([pcmTapSource()], { type: 'text/javascript' }));
        await ctx.audioWorklet.addModule(url).finally(() => URL.revokeObjectURL(url));
        const merger = ctx.createChannelMerger(2);
        ctx.createMediaStreamSource(mic).connect(merger, 0, 0);
        if (tab) ctx.createMediaStreamSource(tab).connect(merger, 0, 1);
        node = new AudioWorkletNode(ctx, 'vantor-pcm-tap', {
          numberOfInputs: 1,
          numberOfOutputs: 1,
          channelCount: 2,
          channelCountMode: 'explicit',
          processorOptions: { channels },
        });
        const silent = ctx.createGain();
        silent.gain.value = 0;
        merger.connect(node);
        node.connect(silent).connect(ctx.destination);
      } catch {
        void ctx.close().catch(() => undefined);
        throw new BrowserRecordingError('failed');
      }
      const session = (await getSupabaseClient()?.auth.getSession())?.data.session ?? null;
      const therapistId = session?.user?.id;
      if (!therapistId) {
        void ctx.close().catch(() => undefined);
        throw new BrowserRecordingError('failed');
      }
      const meta: RecordingMeta = { id: crypto.randomUUID(), therapistId, clientId: client.id, startedAt: Date.now(), sampleRate: ctx.sampleRate, channels };
      const releaseLock = await takeLock(meta.id);
      await putMeta(meta).catch(() => undefined);
      this.begin(meta, client, mode, ctx, node, streams, releaseLock, tab);
    } catch (e) {
      endAll();
      throw e instanceof BrowserRecordingError ? e : new BrowserRecordingError('failed');
    } finally {
      this.starting = false;
    }
  }

  private begin(
    meta: RecordingMeta,
    client: { id: string; label: string },
    mode: RecordingMode,
    ctx: AudioContext,
    node: AudioWorkletNode,
    streams: MediaStream[],
    releaseLock: () => void,
    tab: MediaStream | null,
  ): void {
    const now = performance.now();
    const live: Live = {
      ctx,
      node,
      streams,
      parts: [],
      pending: [],
      seq: 0,
      flush: setInterval(() => void this.flush(), FLUSH_MS),
      watchdog: setInterval(() => {
        if (this.state.phase === 'recording' && !this.state.paused && performance.now() - live.lastBatchAt > SILENT_AFTER_MS) this.patch({ micSilent: true });
      }, 1_000),
      lastBatchAt: now,
      lastSoundAt: now,
      releaseLock,
      wake: null,
      onVisible: () => void this.keepAwake(),
      drained: null,
    };
    this.live = live;
    node.port.onmessage = (e: MessageEvent<PcmBatch>) => this.onBatch(e.data);
    ctx.onstatechange = () => {
      if (ctx.state !== 'running' && this.live === live) {
        this.patch({ micSilent: true });
        void ctx.resume().catch(() => undefined);
      }
    };
    tab?.getAudioTracks()[0]?.addEventListener('ended', () => this.patch({ systemAudioLost: true }));
    document.addEventListener('visibilitychange', live.onVisible);
    this.publish({
      phase: 'recording',
      meta,
      client,
      paused: false,
      elapsedBeforeMs: 0,
      runStartedAt: now,
      mode,
      hasSystemAudio: !!tab,
      systemAudioLost: false,
      micSilent: false,
    });
    void this.keepAwake();
  }

  private async keepAwake(): Promise<void> {
    const live = this.live;
    if (!live || document.visibilityState !== 'visible') return;
    void live.ctx.resume().catch(() => undefined);
    if (live.wake && !live.wake.released) return;
    try {
      live.wake = (await navigator.wakeLock?.request('screen')) ?? null;
    } catch {
      live.wake = null;
    }
  }

  private onBatch(b: PcmBatch): void {
    const live = this.live;
    if (!live) return;
    if (b.drained && live.drained) {
      live.drained(b);
      return;
    }
    if (this.state.phase !== 'recording' || this.state.paused) return;
    const now = performance.now();
    live.lastBatchAt = now;
    if (b.micPeak > SOUND_PEAK) live.lastSoundAt = now;
    live.pending.push(b.pcm);
    live.parts.push(b.pcm);
    const silent = now - live.lastSoundAt > SILENT_AFTER_MS;
    if (silent !== this.state.micSilent) this.patch({ micSilent: silent });
  }

  private async flush(): Promise<void> {
    const live = this.live;
    if (!live || live.pending.length === 0 || this.state.phase !== 'recording') return;
    const pending = live.pending;
    live.pending = [];
    const total = pending.reduce((n, p) => n + p.length, 0);
    const data = new Int16Array(total);
    let at = 0;
    for (const p of pending) {
      data.set(p, at);
      at += p.length;
    }
    // A failed write is ignored: the recording goes on in memory.
    await putChunk({ recordingId: this.state.meta.id, seq: live.seq++, data: data.buffer }).catch(() => undefined);
  }

  pause(): void {
    if (this.state.phase !== 'recording' || this.state.paused) return;
    this.publish({ ...this.state, paused: true, elapsedBeforeMs: elapsedMs(this.state), runStartedAt: null });
  }
  resume(): void {
    if (this.state.phase !== 'recording' || !this.state.paused || !this.live) return;
    const now = performance.now();
    this.live.lastBatchAt = now;
    this.live.lastSoundAt = now;
    this.publish({ ...this.state, paused: false, runStartedAt: now });
  }
  setNotes(notes: string[]): void {
    if (this.state.phase !== 'recording') return;
    const meta = { ...this.state.meta, notes };
    this.publish({ ...this.state, meta });
    void putMeta(meta).catch(() => undefined);
  }

  async stop(): Promise<{ meta: RecordingMeta; audio: Blob; durationMs: number } | null> {
    const live = this.live;
    if (this.state.phase !== 'recording' || !live) return null;
    const durationMs = elapsedMs(this.state);
    const paused = this.state.paused;
    clearInterval(live.flush);
    clearInterval(live.watchdog);
    document.removeEventListener('visibilitychange', live.onVisible);
    void live.wake?.release().catch(() => undefined);
    const last = await new Promise<PcmBatch | null>((resolve) => {
      const timer = setTimeout(() => resolve(null), DRAIN_WAIT_MS);
      live.drained = (b) => {
        clearTimeout(timer);
        resolve(b);
      };
      live.node.port.postMessage('drain');
    });
    if (last && !paused && last.pcm.length > 0) {
      live.pending.push(last.pcm);
      live.parts.push(last.pcm);
    }
    live.streams.forEach((s) => s.getTracks().forEach((t) => t.stop()));
    await live.ctx.close().catch(() => undefined);
    await this.flush();
    const meta = this.state.meta;
    this.live = null;
    live.releaseLock();
    this.publish({ phase: 'idle' });
    const bytes = live.parts.reduce((n, p) => n + p.byteLength, 0);
    return { meta, audio: wavBlob(live.parts as Int16Array<ArrayBuffer>[], bytes, meta.sampleRate, meta.channels), durationMs };
  }
}

/** This user's recordings that no open page is recording (the current one counts as held). */
export async function listUnsentRecordings(userId: string, current: string | null): Promise<RecordingMeta[]> {
  try {
    const held = await heldLocks();
    return (await listMetas()).filter((m) => m.therapistId === userId && m.id !== current && !held.has(`${LOCK_PREFIX}${m.id}`));
  } catch {
    return [];
  }
}

/** The WAV file of a recording left behind, from its chunks; null when it has none. */
export async function finalizeUnsent(meta: RecordingMeta): Promise<Blob | null> {
  try {
    const chunks = (await readChunks(meta.id)).sort((a, b) => a.seq - b.seq);
    if (chunks.length === 0) return null;
    const bytes = chunks.reduce((n, c) => n + c.data.byteLength, 0);
    return wavBlob(chunks.map((c) => c.data), bytes, meta.sampleRate, meta.channels);
  } catch {
    return null;
  }
}

export async function discardRecording(id: string): Promise<void> {
  await deleteRecordingData(id).catch(() => undefined);
}

/** Chunks whose recording has neither a meta nor a lock. */
export async function cleanOrphanChunks(): Promise<void> {
  try {
    const [metas, owners, held] = await Promise.all([listMetas(), chunkOwners(), heldLocks()]);
    const known = new Set(metas.map((m) => m.id));
    for (const id of owners) if (!known.has(id) && !held.has(`${LOCK_PREFIX}${id}`)) await deleteRecordingData(id);
  } catch {
    /* nothing to clean, or no database */
  }
}

/** The page's one recorder. */
export const browserRecorder = new BrowserRecorder();
