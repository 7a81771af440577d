// Dictation in a plain browser: the browser's own speech recognition, with a microphone recording
// in parallel where recognition may be refused (browsers that expose client hints), transcribed by
// the server when the recogniser cannot serve.
import type { SpeechAdapter } from './pushToTalk';

/** The part of a browser speech recogniser used here. */
export interface Recogniser {
  lang: string;
  continuous: boolean;
  interimResults: boolean;
  maxAlternatives: number;
  onstart: (() => void) | null;
  onend: (() => void) | null;
  onerror: ((e: { error: string }) => void) | null;
  onresult: ((e: { results: ArrayLike<{ isFinal: boolean; 0: { transcript: string } }> }) => void) | null;
  start(): void;
  stop(): void;
  abort(): void;
}

export interface Recorder {
  readonly mimeType: string;
  ondataavailable: ((e: { data: Blob }) => void) | null;
  onstop: (() => void) | null;
  start(): void;
  stop(): void;
  readonly state: string;
}

export interface BrowserSpeechDeps {
  Recognition: (new () => Recogniser) | null;
  lang: () => string;
  /** The fallback recording only runs where the browser exposes client hints. */
  clientHints: boolean;
  getUserMedia: ((c: MediaStreamConstraints) => Promise<MediaStream>) | null;
  Recorder: { new (s: MediaStream, o: { audioBitsPerSecond: number; mimeType?: string }): Recorder; isTypeSupported(t: string): boolean } | null;
  /** An analyser over the stream for the level meter, or null where audio analysis is missing. */
  analyse: ((s: MediaStream) => { read: () => Float32Array; close: () => void } | null) | null;
  /** Posts the recording to the server's transcription; resolves to its text. */
  transcribe: (audio: Blob, seconds: number) => Promise<string>;
  level: (v: number) => void;
  now: () => number;
  setTimeout: (fn: () => void, ms: number) => unknown;
  clearTimeout: (t: unknown) => void;
  setInterval: (fn: () => void, ms: number) => unknown;
  clearInterval: (t: unknown) => void;
}

export const START_TIMEOUT_MS = 30_000;
export const STOP_WAIT_MS = 4_000;
export const MAX_RESTARTS = 40;
export const METER_MS = 50;
export const ACTIVITY_DECAY = 0.82;
export const FALLBACK_BITRATE = 32_000;
const OPUS = 'audio/webm;codecs=opus';
const FATAL = new Set(['not-allowed', 'service-not-allowed', 'audio-capture', 'language-not-supported', 'network']);
const REFUSED = new Set(['network', 'service-not-allowed']);

/** A failure of the browser road: the recogniser's error name, or "stt" for the transcription. */
export class SpeechFailure extends Error {
  constructor(readonly code: string) {
    super(code);
  }
}

/** Level 0–1 from microphone samples: RMS in dB, -60 dB → 0 and -12 dB → 1. */
export function levelOf(samples: ArrayLike<number>): number {
  let sum = 0;
  for (let i = 0; i < samples.length; i++) sum += samples[i] * samples[i];
  const rms = samples.length ? Math.sqrt(sum / samples.length) : 0;
  const db = 20 * Math.log10(Math.max(rms, 1e-6));
  return Math.min(1, Math.max(0, (db + 60) / 48));
}

/** A recogniser's failure that the browser's service refused, while the browser says it is online. */
export function isBrowserRefusal(error: unknown, online: boolean): boolean {
  return online && error instanceof SpeechFailure && REFUSED.has(error.code);
}

interface Fallback {
  ready: Promise<boolean>;
  stream: MediaStream | null;
  recorder: Recorder | null;
  chunks: Blob[];
  startedAt: number;
  meter: unknown;
  analyser: { close: () => void } | null;
  dropped: boolean;
}

interface Session {
  rec: Recogniser;
  base: string;
  final: string;
  interim: string;
  error: string | null;
  started: boolean;
  ended: boolean;
  stopping: boolean;
  restarts: number;
  activity: number;
  meter: unknown;
  onEnd: (() => void) | null;
}

const joined = (...parts: string[]) =>
  parts
    .map((p) => p.trim())
    .filter(Boolean)
    .join(' ');

export class BrowserSpeech implements SpeechAdapter {
  private session: Session | null = null;
  private fallback: Fallback | null = null;
  private fallbackMode = false;

  constructor(private readonly d: BrowserSpeechDeps) {}

  /** What was heard so far: the text before restarts, the final pieces and the interim ones. */
  heard(): string {
    const s = this.session;
    return s ? joined(s.base, s.final, s.interim) : '';
  }

  async start(): Promise<void> {
    this.dropFallback();
    this.fallbackMode = false;
    const d = this.d;
    if (d.clientHints && d.Recorder && d.getUserMedia) this.fallback = this.record();
    this.endSession(true);
    if (!d.Recognition) return this.failStart('not-supported');
    const s: Session = { rec: new d.Recognition(), base: '', final: '', interim: '', error: null, started: false, ended: false, stopping: false, restarts: 0, activity: 0, meter: null, onEnd: null };
    this.session = s;
    s.rec.lang = d.lang();
    s.rec.continuous = true;
    s.rec.interimResults = true;
    s.rec.maxAlternatives = 1;
    s.meter = d.setInterval(() => {
      s.activity *= ACTIVITY_DECAY;
      if (!this.fallback?.analyser) d.level(0.1 + 0.8 * s.activity);
    }, METER_MS);
    s.rec.onresult = (e) => {
      s.activity = 1;
      const fin: string[] = [];
      const mid: string[] = [];
      for (let i = 0; i < e.results.length; i++) (e.results[i].isFinal ? fin : mid).push(e.results[i][0].transcript);
      s.final = joined(...fin);
      s.interim = joined(...mid);
    };
    const outcome = new Promise<string | null>((resolve) => {
      const timer = d.setTimeout(() => resolve('start-timeout'), START_TIMEOUT_MS);
      const settle = (v: string | null) => {
        d.clearTimeout(timer);
        resolve(v);
      };
      s.rec.onstart = () => {
        s.started = true;
        settle(null);
      };
      s.rec.onerror = (e) => {
        s.error = e.error;
        if (!s.started) settle(e.error || 'start-failed');
      };
      s.rec.onend = () => {
        if (!s.started) {
          s.ended = true;
          settle(s.error ?? 'ended');
          return;
        }
        // Recognisers end by themselves after a pause: keep what was heard and listen on.
        if (!s.stopping && !(s.error && FATAL.has(s.error)) && s.restarts < MAX_RESTARTS && this.session === s) {
          s.base = joined(s.base, s.final, s.interim);
          s.final = '';
          s.interim = '';
          s.restarts += 1;
          try {
            s.rec.start();
            return;
          } catch {
            // A recogniser that cannot start again has ended.
          }
        }
        s.ended = true;
        s.onEnd?.();
      };
    });
    try {
      s.rec.start();
    } catch {
      s.error ??= 'start-failed';
      return this.failStart(s.error);
    }
    const failed = await outcome;
    if (failed) return this.failStart(failed);
  }

  private async failStart(code: string): Promise<void> {
    const f = this.fallback;
    if (REFUSED.has(code) && f && (await f.ready) && !f.dropped) {
      this.endSession(true);
      this.fallbackMode = true;
      return;
    }
    this.endSession(true);
    this.dropFallback();
    throw new SpeechFailure(code);
  }

  async stop(discarded: boolean): Promise<string> {
    if (discarded) {
      this.endSession(true);
      this.dropFallback();
      return '';
    }
    if (this.fallbackMode) return this.transcribeFallback();
    const s = this.session;
    if (!s) return this.transcribeFallback();
    if (!s.ended) {
      s.stopping = true;
      await new Promise<void>((resolve) => {
        const timer = this.d.setTimeout(resolve, STOP_WAIT_MS);
        s.onEnd = () => {
          this.d.clearTimeout(timer);
          resolve();
        };
        try {
          s.rec.stop();
        } catch {
          resolve();
        }
      });
    }
    const text = this.heard();
    const error = s.error;
    this.endSession(false);
    if (!text && error && error !== 'no-speech' && error !== 'aborted') {
      // A recording whose microphone never opened does not count as one.
      if (REFUSED.has(error) && this.fallback && (await this.fallback.ready)) return this.transcribeFallback();
      this.dropFallback();
      throw new SpeechFailure(error);
    }
    this.dropFallback();
    return text;
  }

  /** Drops everything without a result (unmount, sign-out). */
  dispose(): void {
    this.endSession(true);
    this.dropFallback();
  }

  private endSession(abort: boolean): void {
    const s = this.session;
    if (!s) return;
    this.session = null;
    this.d.clearInterval(s.meter);
    s.stopping = true;
    s.onEnd = null;
    if (abort && !s.ended) {
      try {
        s.rec.abort();
      } catch {
        // Already gone.
      }
    }
  }

  private record(): Fallback {
    const d = this.d;
    const f: Fallback = { ready: Promise.resolve(false), stream: null, recorder: null, chunks: [], startedAt: d.now(), meter: null, analyser: null, dropped: false };
    f.ready = d.getUserMedia!({ audio: true }).then(
      (stream) => {
        f.stream = stream;
        if (f.dropped) {
          stopTracks(stream);
          return false;
        }
        try {
          const R = d.Recorder!;
          const rec = new R(stream, R.isTypeSupported(OPUS) ? { audioBitsPerSecond: FALLBACK_BITRATE, mimeType: OPUS } : { audioBitsPerSecond: FALLBACK_BITRATE });
          rec.ondataavailable = (e) => {
            if (e.data.size > 0) f.chunks.push(e.data);
          };
          rec.start();
          f.recorder = rec;
          f.startedAt = d.now();
        } catch {
          stopTracks(stream);
          return false;
        }
        const a = d.analyse?.(stream) ?? null;
        if (a) {
          f.analyser = a;
          f.meter = d.setInterval(() => d.level(levelOf(a.read())), METER_MS);
        }
        return true;
      },
      () => false,
    );
    return f;
  }

  private async stopRecorder(f: Fallback): Promise<void> {
    const rec = f.recorder;
    if (rec && rec.state !== 'inactive') {
      await new Promise<void>((resolve) => {
        rec.onstop = () => resolve();
        try {
          rec.stop();
        } catch {
          resolve();
        }
      });
    }
    this.d.clearInterval(f.meter);
    f.analyser?.close();
    f.analyser = null;
    if (f.stream) stopTracks(f.stream);
  }

  private dropFallback(): void {
    const f = this.fallback;
    if (!f) return;
    this.fallback = null;
    f.dropped = true;
    void this.stopRecorder(f);
  }

  private async transcribeFallback(): Promise<string> {
    const f = this.fallback;
    this.fallback = null;
    this.fallbackMode = false;
    if (!f || !(await f.ready) || !f.recorder) {
      if (f) void this.stopRecorder(f);
      throw new SpeechFailure('stt');
    }
    const seconds = (this.d.now() - f.startedAt) / 1000;
    await this.stopRecorder(f);
    if (!f.chunks.length) throw new SpeechFailure('stt');
    const audio = new Blob(f.chunks, { type: f.recorder.mimeType || 'audio/webm' });
    try {
      return (await this.d.transcribe(audio, seconds)).trim();
    } catch {
      throw new SpeechFailure('stt');
    }
  }
}

function stopTracks(stream: MediaStream): void {
  for (const t of stream.getTracks()) t.stop();
}
