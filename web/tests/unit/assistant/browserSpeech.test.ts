// Dictation in a plain browser with a fake recogniser, microphone and recorder: what is heard,
// restarts, the server transcription when the recogniser is refused, and how failures surface.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BrowserSpeech, isBrowserRefusal, levelOf, SpeechFailure, type BrowserSpeechDeps, type Recogniser } from '@/features/assistant/dictation/browserSpeech';
import { PushToTalk } from '@/features/assistant/dictation/pushToTalk';
import { dictationEnabled } from '@/features/assistant/dictation/usePushToTalk';

class FakeRecogniser implements Recogniser {
  static all: FakeRecogniser[] = [];
  /** How the next start goes: "start" fires the start event, a name fires that error and the end. */
  static plan: string[] = [];
  lang = '';
  continuous = false;
  interimResults = false;
  maxAlternatives = 0;
  onstart: (() => void) | null = null;
  onend: (() => void) | null = null;
  onerror: ((e: { error: string }) => void) | null = null;
  onresult: Recogniser['onresult'] = null;
  starts = 0;
  aborted = false;
  endOnStop = true;
  constructor() {
    FakeRecogniser.all.push(this);
  }
  start(): void {
    this.starts += 1;
    const step = FakeRecogniser.plan.shift() ?? 'start';
    if (step === 'silent') return;
    queueMicrotask(() => {
      if (step === 'start') this.onstart?.();
      else this.fail(step);
    });
  }
  stop(): void {
    if (this.endOnStop) queueMicrotask(() => this.onend?.());
  }
  abort(): void {
    this.aborted = true;
  }
  results(...r: [string, boolean][]): void {
    this.onresult?.({ results: r.map(([t, isFinal]) => ({ isFinal, 0: { transcript: t } })) });
  }
  fail(error: string): void {
    this.onerror?.({ error });
    this.onend?.();
  }
}

interface Track {
  stop: () => void;
}
class FakeRecorder {
  static all: FakeRecorder[] = [];
  static opus = true;
  state = 'inactive';
  ondataavailable: ((e: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  readonly mimeType: string;
  constructor(
    readonly stream: MediaStream,
    readonly options: { audioBitsPerSecond: number; mimeType?: string },
  ) {
    this.mimeType = options.mimeType ?? '';
    FakeRecorder.all.push(this);
  }
  static isTypeSupported(t: string): boolean {
    return FakeRecorder.opus && t === 'audio/webm;codecs=opus';
  }
  start(): void {
    this.state = 'recording';
  }
  stop(): void {
    this.state = 'inactive';
    queueMicrotask(() => {
      this.ondataavailable?.({ data: new Blob(['voice'.repeat(10)]) });
      this.onstop?.();
    });
  }
}

let tracks: { stop: ReturnType<typeof vi.fn> }[] = [];
const stream = () => {
  const t = { stop: vi.fn() };
  tracks.push(t);
  return { getTracks: () => [t as Track] } as unknown as MediaStream;
};

function rig(o: Partial<BrowserSpeechDeps> = {}) {
  const levels: number[] = [];
  const sent: { audio: Blob; seconds: number }[] = [];
  const deps: BrowserSpeechDeps = {
    Recognition: FakeRecogniser,
    lang: () => 'de',
    clientHints: true,
    getUserMedia: async () => stream(),
    Recorder: FakeRecorder,
    analyse: null,
    transcribe: async (audio, seconds) => {
      sent.push({ audio, seconds });
      return ' from the server ';
    },
    level: (v) => void levels.push(v),
    now: () => Date.now(),
    setTimeout: (fn, ms) => setTimeout(fn, ms),
    clearTimeout: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
    setInterval: (fn, ms) => setInterval(fn, ms),
    clearInterval: (t) => clearInterval(t as ReturnType<typeof setInterval>),
    ...o,
  };
  return { speech: new BrowserSpeech(deps), levels, sent, rec: () => FakeRecogniser.all.at(-1)! };
}

/** The error a promise failed with. */
const failure = (p: Promise<unknown>) => p.then(() => null, (e: unknown) => e);

beforeEach(() => {
  vi.useFakeTimers();
  FakeRecogniser.all = [];
  FakeRecogniser.plan = [];
  FakeRecorder.all = [];
  FakeRecorder.opus = true;
  tracks = [];
});
afterEach(() => {
  vi.useRealTimers();
});

describe('browser recognition', () => {
  it('listens continuously in the interface language and returns base, finals and interim joined by blanks', async () => {
    const r = rig({ clientHints: false });
    await r.speech.start();
    expect(r.rec()).toMatchObject({ lang: 'de', continuous: true, interimResults: true, maxAlternatives: 1 });
    r.rec().results(['Wie geht', true], [' es ', true], ['Anna', false]);
    expect(r.speech.heard()).toBe('Wie geht es Anna');
    const text = r.speech.stop(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(await text).toBe('Wie geht es Anna');
  });

  it('restarts when the recogniser ends by itself and keeps what was heard, at most 40 times', async () => {
    const r = rig({ clientHints: false });
    await r.speech.start();
    const rec = r.rec();
    rec.results(['first part', true], ['and', false]);
    rec.onend?.();
    expect(rec.starts).toBe(2);
    rec.results(['second part', true]);
    expect(r.speech.heard()).toBe('first part and second part');
    for (let i = 0; i < 45; i++) rec.onend?.();
    // One start, then 40 restarts; after that it stays ended and stop does not wait.
    expect(rec.starts).toBe(41);
    expect(await r.speech.stop(false)).toBe('first part and second part');
  });

  it.each<[string, string, string]>([
    ['a refused microphone', 'not-allowed', 'not-allowed'],
    ['a missing language', 'language-not-supported', 'language-not-supported'],
  ])('does not restart after %s', async (_n, error) => {
    const r = rig({ clientHints: false });
    await r.speech.start();
    r.rec().fail(error);
    expect(r.rec().starts).toBe(1);
    expect(await failure(r.speech.stop(false))).toEqual(new SpeechFailure(error));
  });

  it.each<[string, () => void, string]>([
    ['an error before start', () => (FakeRecogniser.plan = ['audio-capture']), 'audio-capture'],
    ['no start within 30 s', () => (FakeRecogniser.plan = ['silent']), 'start-timeout'],
  ])('start fails on %s and stops the microphone', async (_n, arrange, code) => {
    arrange();
    const r = rig();
    const started = failure(r.speech.start());
    await vi.advanceTimersByTimeAsync(29_999);
    await vi.advanceTimersByTimeAsync(1);
    expect(await started).toEqual(new SpeechFailure(code));
    expect(tracks).toHaveLength(1);
    expect(tracks[0].stop).toHaveBeenCalled();
  });

  it('waits at most 4 s for the end after stop and returns what it heard', async () => {
    const r = rig({ clientHints: false });
    await r.speech.start();
    r.rec().endOnStop = false;
    r.rec().results(['still talking', false]);
    const text = r.speech.stop(false);
    await vi.advanceTimersByTimeAsync(3_999);
    let done = false;
    void text.then(() => (done = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await text).toBe('still talking');
  });

  it.each<[string, string]>([
    ['no speech', 'no-speech'],
    ['an abort', 'aborted'],
  ])('nothing heard after %s is an empty text, not a failure', async (_n, error) => {
    const r = rig({ clientHints: false });
    await r.speech.start();
    r.rec().fail(error);
    expect(await r.speech.stop(false)).toBe('');
  });

  it('a discarded stop aborts, releases the microphone and sends nothing', async () => {
    const r = rig();
    await r.speech.start();
    r.rec().results(['secret', true]);
    expect(await r.speech.stop(true)).toBe('');
    await vi.advanceTimersByTimeAsync(0);
    expect(r.rec().aborted).toBe(true);
    expect(tracks[0].stop).toHaveBeenCalled();
    expect(r.sent).toEqual([]);
  });
});

describe('the server transcription when the recogniser is refused', () => {
  it('records opus at 32 kbit/s alongside and sends it with its length when the service is refused at start', async () => {
    FakeRecogniser.plan = ['service-not-allowed'];
    const r = rig();
    const t0 = Date.now();
    await r.speech.start();
    expect(FakeRecorder.all).toHaveLength(1);
    expect(FakeRecorder.all[0].options).toEqual({ audioBitsPerSecond: 32_000, mimeType: 'audio/webm;codecs=opus' });
    await vi.advanceTimersByTimeAsync(2_500);
    expect(await r.speech.stop(false)).toBe('from the server');
    expect(r.sent).toHaveLength(1);
    expect(r.sent[0].seconds).toBeCloseTo((Date.now() - t0) / 1000, 1);
    expect(r.sent[0].audio.type).toBe('audio/webm;codecs=opus');
    expect(r.sent[0].audio.size).toBe(50);
    expect(tracks[0].stop).toHaveBeenCalled();
  });

  it('a network failure during listening with nothing heard is transcribed by the server too', async () => {
    FakeRecorder.opus = false;
    const r = rig();
    await r.speech.start();
    r.rec().fail('network');
    expect(await r.speech.stop(false)).toBe('from the server');
    // Without opus the recorder picks its own type; the blob falls back to webm.
    expect(FakeRecorder.all[0].options).toEqual({ audioBitsPerSecond: 32_000 });
    expect(r.sent[0].audio.type).toBe('audio/webm');
  });

  it('text heard before a network failure is kept and the recording is not sent', async () => {
    const r = rig();
    await r.speech.start();
    r.rec().results(['half a question', true]);
    r.rec().fail('network');
    expect(await r.speech.stop(false)).toBe('half a question');
    expect(r.sent).toEqual([]);
  });

  it.each<[string, Partial<BrowserSpeechDeps>]>([
    ['without client hints', { clientHints: false }],
    ['without a microphone', { getUserMedia: async () => Promise.reject(new Error('denied')) }],
    ['without a recorder', { Recorder: null }],
  ])('a refused service %s fails the start', async (_n, o) => {
    FakeRecogniser.plan = ['service-not-allowed'];
    const r = rig(o);
    expect(await failure(r.speech.start())).toEqual(new SpeechFailure('service-not-allowed'));
    expect(r.sent).toEqual([]);
  });

  it('a failed request is a transcription failure', async () => {
    FakeRecogniser.plan = ['network'];
    const r = rig({ transcribe: async () => Promise.reject(new Error('500')) });
    await r.speech.start();
    expect(await failure(r.speech.stop(false))).toEqual(new SpeechFailure('stt'));
  });

  it('a network failure while listening without a working microphone stays the browser’s failure', async () => {
    const r = rig({ getUserMedia: async () => Promise.reject(new Error('denied')) });
    await r.speech.start();
    r.rec().fail('network');
    expect(await failure(r.speech.stop(false))).toEqual(new SpeechFailure('network'));
    expect(r.sent).toEqual([]);
  });

  it('a failure counts as the browser’s only for a refused service while online', () => {
    expect(isBrowserRefusal(new SpeechFailure('network'), true)).toBe(true);
    expect(isBrowserRefusal(new SpeechFailure('service-not-allowed'), true)).toBe(true);
    expect(isBrowserRefusal(new SpeechFailure('network'), false)).toBe(false);
    expect(isBrowserRefusal(new SpeechFailure('not-allowed'), true)).toBe(false);
    expect(isBrowserRefusal(new SpeechFailure('stt'), true)).toBe(false);
    expect(isBrowserRefusal(new Error('network'), true)).toBe(false);
  });
});

describe('the level', () => {
  it.each<[string, number, number]>([
    ['silence', 0, 0],
    ['-60 dB', 0.001, 0],
    ['-36 dB', 10 ** (-36 / 20), 0.5],
    ['-12 dB', 10 ** (-12 / 20), 1],
    ['full scale', 1, 1],
  ])('%s of constant samples reads %s', (_n, amplitude, want) => {
    expect(levelOf(new Float32Array(1024).fill(amplitude))).toBeCloseTo(want, 6);
  });

  it('without a microphone meter the recogniser’s activity drives it: 0.1 + 0.8 × activity, decaying by 0.82 every 50 ms', async () => {
    const r = rig({ clientHints: false });
    await r.speech.start();
    await vi.advanceTimersByTimeAsync(50);
    expect(r.levels).toEqual([0.1]);
    r.rec().results(['x', false]);
    await vi.advanceTimersByTimeAsync(100);
    expect(r.levels.slice(1)).toEqual([0.1 + 0.8 * 0.82, 0.1 + 0.8 * 0.82 * 0.82].map((v) => expect.closeTo(v, 9)));
    await r.speech.stop(true);
    const n = r.levels.length;
    await vi.advanceTimersByTimeAsync(500);
    expect(r.levels).toHaveLength(n);
  });

  it('with a microphone meter the level comes from the samples', async () => {
    const closed = vi.fn();
    const r = rig({ analyse: () => ({ read: () => new Float32Array(8).fill(10 ** (-36 / 20)), close: closed }) });
    await r.speech.start();
    await vi.advanceTimersByTimeAsync(50);
    expect(r.levels).toEqual([expect.closeTo(0.5, 6)]);
    await r.speech.stop(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(closed).toHaveBeenCalled();
  });
});

describe('push-to-talk over the browser road', () => {
  function talk(r: ReturnType<typeof rig>, online: boolean) {
    const delivered: string[] = [];
    const ptt = new PushToTalk({
      speech: r.speech,
      canStart: () => true,
      focus: () => 'none',
      modalOpen: () => false,
      isBrowserFailure: (e) => isBrowserRefusal(e, online),
      deliver: (t) => void delivered.push(t),
      changed: () => undefined,
      now: () => Date.now(),
      setTimer: (fn, ms) => setTimeout(fn, ms),
      clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
    });
    return { ptt, delivered };
  }
  const hold = async (ptt: PushToTalk, ms: number) => {
    ptt.keyDown({ key: ' ', repeat: false, composing: false, modifier: false });
    await vi.advanceTimersByTimeAsync(ms);
    ptt.keyUp(' ');
    await vi.advanceTimersByTimeAsync(0);
  };

  it.each<[string, string[], Partial<BrowserSpeechDeps>, boolean, string | null, string[]]>([
    ['a refused service with a microphone still sends text', ['service-not-allowed'], {}, true, null, ['from the server']],
    ['a refused service without a fallback says the browser cannot', ['service-not-allowed'], { clientHints: false }, true, 'browser', []],
    ['offline, the same refusal is an empty start', ['network'], { clientHints: false }, false, 'empty', []],
    ['a blocked microphone is an empty start', ['not-allowed'], {}, true, 'empty', []],
  ])('%s', async (_n, plan, o, online, error, want) => {
    FakeRecogniser.plan = plan;
    const r = rig(o);
    const t = talk(r, online);
    await hold(t.ptt, 1_000);
    expect(t.ptt.phase).toBe('idle');
    expect(t.ptt.error).toBe(error);
    expect(t.delivered).toEqual(want);
  });

  it('a failed server transcription reads as "stt"', async () => {
    FakeRecogniser.plan = ['service-not-allowed'];
    const t = talk(rig({ transcribe: async () => Promise.reject(new Error('down')) }), true);
    await hold(t.ptt, 1_000);
    expect(t.ptt.error).toBe('stt');
  });
});

describe('dictation in a browser is offered', () => {
  afterEach(() => {
    Reflect.deleteProperty(window, 'webkitSpeechRecognition');
  });
  it.each<[string, boolean, string[], boolean]>([
    ['with a recogniser and the web flag', true, ['vantor-dictation-web'], true],
    ['not without the web flag, whatever the program flags say', true, ['vantor-dictation', 'vantor-dictation-windows'], false],
    ['not without a recogniser', false, ['vantor-dictation-web'], false],
  ])('%s', (_n, recogniser, flags, want) => {
    if (recogniser) Object.defineProperty(window, 'webkitSpeechRecognition', { configurable: true, value: FakeRecogniser });
    expect(dictationEnabled((f) => flags.includes(f))).toBe(want);
  });
});
