import { describe, expect, it } from 'vitest';
import { SoundCues, type AudioGraph, type CueName, type PresetName } from '@/features/assistant/strip/sounds';

/** An audio graph that records what is built and scheduled. */
class Param {
  value = 0;
  log: Array<[string, number, number]> = [];
  setValueAtTime(v: number, t: number) {
    this.log.push(['set', v, t]);
  }
  linearRampToValueAtTime(v: number, t: number) {
    this.log.push(['linear', v, t]);
  }
  exponentialRampToValueAtTime(v: number, t: number) {
    this.log.push(['exp', v, t]);
  }
}
class Node {
  type = '';
  frequency = new Param();
  gain = new Param();
  buffer: unknown = null;
  out: Node[] = [];
  disconnected = false;
  started: number | null = null;
  stopped: number | null = null;
  onended: (() => void) | null = null;
  constructor(public kind: string) {}
  connect(n: Node) {
    this.out.push(n);
    return n;
  }
  disconnect() {
    this.disconnected = true;
  }
  start(t: number) {
    this.started = t;
  }
  stop(t: number) {
    this.stopped = t;
  }
}
class FakeContext {
  currentTime = 10;
  sampleRate = 1000;
  state = 'suspended';
  resumed = 0;
  nodes: Node[] = [];
  destination = new Node('destination');
  private make(kind: string) {
    const n = new Node(kind);
    this.nodes.push(n);
    return n;
  }
  resume() {
    this.resumed += 1;
    this.state = 'running';
    return Promise.resolve();
  }
  createGain = () => this.make('gain');
  createOscillator = () => this.make('osc');
  createBiquadFilter = () => this.make('filter');
  createBufferSource = () => this.make('noise');
  createConvolver = () => this.make('convolver');
  createDynamicsCompressor = () => this.make('compressor');
  createBuffer = (channels: number, length: number) => {
    const data = Array.from({ length: channels }, () => new Float32Array(length));
    return { length, getChannelData: (c: number) => data[c] };
  };
}

function setup(stored: string | null = null, random = () => 0.5) {
  const ctx = new FakeContext();
  let now = 1_000;
  const store = new Map<string, string>(stored === null ? [] : [['vantor:sound-enabled', stored]]);
  const cues = new SoundCues({
    makeContext: () => ctx as unknown as AudioGraph,
    random,
    now: () => now,
    storage: { get: (k) => store.get(k) ?? null, set: (k, v) => void store.set(k, v) },
  });
  return { ctx, cues, advance: (ms: number) => (now += ms), store };
}

// The tables as written for people: preset numbers, then cue hits (pitch, gain, glide, start) and factors.
const PRESET = {
  signature: { baseHz: 118, decayMs: 46, attackMs: 1, drop: 11, lp: 420, tr: [0.18, 340, 'lowpass', 10], sub: 0.26, wet: 0.22, spread: 4 },
  velvet: { baseHz: 104, decayMs: 72, attackMs: 8, drop: 7, lp: 520, tr: [0.12, 260, 'lowpass', 18], sub: 0.57, wet: 0.42, spread: 10 },
  crisp: { baseHz: 240, decayMs: 20, attackMs: 1, drop: 15, lp: 1800, tr: [0.62, 5200, 'bandpass', 5], sub: 0.02, wet: 0.08, spread: 2 },
} as const;
const CUE: Record<CueName, [Array<[number, number, number | null, number]>, number, number, number, number]> = {
  'toggle.on': [[[1.15, 0.5, 1.03, 0]], 0.3, 1, 0.56, 0.3],
  'toggle.off': [[[0.86, 0.48, 0.97, 0]], 0.32, 1, 0.5, 0.34],
  'toast.in': [[[1.24, 0.38, 0.98, 0.012], [0.92, 0.25, 0.9, 0.078]], 1.34, 1.55, 0.1, 0.12],
  'action.send': [[[1.1, 0.62, 1.22, 0]], 0.82, 1, 0.6, 0.3],
  'state.error': [[[0.64, 0.56, 0.86, 0], [0.46, 0.4, 0.78, 0.07]], 0.82, 0.16, 0.14, 0.72],
  'ui.confirm': [[[1.04, 0.58, 1.03, 0], [1.64, 0.54, 1.1, 0.1]], 1.66, 0.9, 0.5, 0.32],
  'drag.drop': [[[0.9, 0.46, 0.96, 0]], 0.55, 0.4, 0.32, 0.55],
  'ui.progress': [[[0.92, 0.18, null, 0]], 0.42, 0.35, 0.2, 0.15],
  'vaxo.green': [[[1.1, 0.42, 1.02, 0], [1.47, 0.38, 1.03, 0.07]], 1.3, 1.2, 0.2, 0.15],
  'vaxo.red': [[[0.92, 0.46, 0.97, 0], [0.69, 0.4, 0.94, 0.08]], 1.1, 0.6, 0.16, 0.4],
  'vaxo.orange': [[[1, 0.36, null, 0], [1, 0.32, null, 0.12]], 0.6, 0.5, 0.4, 0.2],
  'vaxo.blue': [[[1.12, 0.36, 0.99, 0]], 1.2, 1.2, 0.12, 0.14],
};

const close = (a: number, b: number) => Math.abs(a - b) < 1e-9;

describe('sound cues', () => {
  const cases = (Object.keys(CUE) as CueName[]).flatMap((cue) => (Object.keys(PRESET) as PresetName[]).map((preset) => [cue, preset] as const));
  it.each(cases)('%s on %s plays the tables’ parameters', (cue, preset) => {
    const { ctx, cues } = setup();
    const before = ctx.nodes.length;
    expect(cues.play(cue, preset)).toBe(true);
    const p = PRESET[preset];
    const [hits, decayF, reverbF, transientF, subF] = CUE[cue];
    const made = ctx.nodes.slice(before);
    const oscs = made.filter((n) => n.kind === 'osc');
    const perHit = preset === 'crisp' ? 3 : 2; // body, sub (and ping)
    expect(oscs).toHaveLength(hits.length * perHit);
    hits.forEach(([pitch, gain, glide, at], i) => {
      const [body, sub, ping] = oscs.slice(i * perHit, (i + 1) * perHit);
      const t0 = 10 + at;
      const attack = p.attackMs / 1000;
      const decay = (p.decayMs * decayF) / 1000;
      const f0 = p.baseHz * pitch;
      const to = glide === null ? Math.max(40, f0 * (1 - p.drop / 100)) : f0 * glide;
      expect(body.type).toBe('sine');
      expect(body.frequency.log[0]).toEqual(['set', f0, t0]);
      const [, glideTo, glideAt] = body.frequency.log[1];
      expect(close(glideTo, to) && close(glideAt, t0 + attack + 0.7 * decay)).toBe(true);
      const lp = body.out[0];
      expect([lp.type, lp.frequency.value]).toEqual(['lowpass', p.lp]);
      const env = lp.out[0];
      expect(close(env.gain.log[1][1], 0.8 * gain)).toBe(true);
      expect(close(env.gain.log[2][2], t0 + attack + decay)).toBe(true);
      const [master, send] = env.out;
      expect(master).toBe(ctx.nodes[0]);
      expect(close(send.gain.value, Math.min(0.6, p.wet * reverbF))).toBe(true);
      expect(send.out[0].kind).toBe('convolver');
      expect(sub.frequency.log[0][1]).toBe(f0 / 2);
      expect(close(sub.out[0].gain.log[1][1], p.sub * subF)).toBe(true);
      expect(close(sub.started!, t0 + p.spread * 2 / 1000)).toBe(true);
      if (ping) {
        expect(ping.frequency.log.map((l) => l[1])).toEqual([3600, 3600 * 0.94]);
        expect(close(ping.out[0].gain.log[1][1], 0.42)).toBe(true);
      }
    });
    const bursts = made.filter((n) => n.kind === 'noise').map((n) => {
      const f = n.out[0];
      const g = f.out[0];
      return [f.type, f.frequency.value, g.gain.log[0][1], Math.round((g.gain.log[1][2] - g.gain.log[0][2]) * 1000)];
    });
    const [amt, hz, shape, ms] = p.tr;
    const expected = hits.flatMap(() => [[shape, hz, amt * transientF, ms], ...(preset === 'crisp' ? [['bandpass', 5200, 1, 5]] : [])]);
    expect(bursts.map((b) => [b[0], b[1], Number((b[2] as number).toFixed(9)), b[3]])).toEqual(expected.map((b) => [b[0], b[1], Number((b[2] as number).toFixed(9)), b[3]]));
  });

  it('builds a compressor after the master gain and a 2,200 Hz low-passed reverb', () => {
    const { ctx, cues } = setup();
    cues.play('vaxo.blue');
    const comp = ctx.nodes.find((n) => n.kind === 'compressor')!;
    expect(comp.out).toEqual([ctx.destination]);
    const conv = ctx.nodes.find((n) => n.kind === 'convolver')!;
    expect([conv.out[0].type, conv.out[0].frequency.value]).toEqual(['lowpass', 2200]);
    expect((conv.buffer as { length: number }).length).toBe(100);
  });

  it('plays at most one cue per 400 ms', () => {
    const { cues, advance } = setup();
    expect(cues.play('vaxo.green')).toBe(true);
    advance(399);
    expect(cues.play('vaxo.red')).toBe(false);
    advance(1);
    expect(cues.play('vaxo.red')).toBe(true);
  });

  it('disconnects every node of a cue once its sources ended', () => {
    const { ctx, cues } = setup();
    cues.play('ui.confirm');
    // The master gain, the compressor, the reverb and its low-pass stay for the page.
    const perCue = ctx.nodes.slice(4);
    expect(perCue.some((n) => n.disconnected)).toBe(false);
    ctx.nodes.filter((n) => n.onended).forEach((n) => n.onended!());
    expect(perCue.filter((n) => !n.disconnected).map((n) => n.kind)).toEqual([]);
    expect(ctx.nodes.slice(0, 4).map((n) => n.kind)).toEqual(['gain', 'compressor', 'convolver', 'filter']);
    expect(ctx.nodes.slice(0, 4).some((n) => n.disconnected)).toBe(false);
  });

  it('stays silent when switched off, and switching on resumes the graph at once', () => {
    const { ctx, cues, store } = setup('false');
    expect(cues.play('vaxo.blue')).toBe(false);
    expect(ctx.nodes).toEqual([]);
    cues.setEnabled(true);
    expect(store.get('vantor:sound-enabled')).toBe('true');
    expect(ctx.resumed).toBe(1);
    expect(ctx.nodes.length).toBeGreaterThan(0);
    expect(cues.play('vaxo.blue')).toBe(true);
  });

  it('varies pitch and volume within the preset’s percentages', () => {
    const { ctx, cues } = setup(null, () => 1);
    cues.play('toggle.on', 'velvet');
    const body = ctx.nodes.find((n) => n.kind === 'osc')!;
    expect(close(body.frequency.log[0][1], 104 * 1.15 * 1.07)).toBe(true);
    expect(close(body.out[0].out[0].gain.log[1][1], 0.8 * 0.5 * 1.12)).toBe(true);
  });
});
