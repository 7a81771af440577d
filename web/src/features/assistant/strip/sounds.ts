// Interface sound cues, synthesised on demand with the page's audio graph (no audio files).
export type Shape = 'lowpass' | 'bandpass';

export interface Preset {
  baseHz: number;
  decayMs: number;
  attackMs: number;
  bodyDropPct: number;
  bodyLp: number;
  transient: { amt: number; hz: number; shape: Shape; ms: number };
  sub: number;
  click?: { amt: number; hz: number; ms: number };
  ping?: { amt: number; hz: number };
  pitchVarPct: number;
  volJitterPct: number;
  reverbWet: number;
  layerSpreadMs: number;
}

export const PRESETS = {
  signature: { baseHz: 118, decayMs: 46, attackMs: 1, bodyDropPct: 11, bodyLp: 420, transient: { amt: 0.18, hz: 340, shape: 'lowpass', ms: 10 }, sub: 0.26, pitchVarPct: 3, volJitterPct: 7, reverbWet: 0.22, layerSpreadMs: 4 },
  velvet: { baseHz: 104, decayMs: 72, attackMs: 8, bodyDropPct: 7, bodyLp: 520, transient: { amt: 0.12, hz: 260, shape: 'lowpass', ms: 18 }, sub: 0.57, pitchVarPct: 7, volJitterPct: 12, reverbWet: 0.42, layerSpreadMs: 10 },
  crisp: {
    baseHz: 240, decayMs: 20, attackMs: 1, bodyDropPct: 15, bodyLp: 1800, transient: { amt: 0.62, hz: 5200, shape: 'bandpass', ms: 5 }, sub: 0.02,
    click: { amt: 1, hz: 5200, ms: 5 }, ping: { amt: 0.42, hz: 3600 }, pitchVarPct: 1, volJitterPct: 5, reverbWet: 0.08, layerSpreadMs: 2,
  },
} satisfies Record<string, Preset>;
export type PresetName = keyof typeof PRESETS;

export interface Hit {
  pitch: number;
  gain: number;
  glide?: number;
  /** Start offset in seconds. */
  at: number;
}
export interface Cue {
  hits: Hit[];
  decay?: number;
  reverb?: number;
  transient?: number;
  sub?: number;
}

const hit = (pitch: number, gain: number, glide?: number, at = 0): Hit => ({ pitch, gain, glide, at });

export const CUES = {
  'toggle.on': { hits: [hit(1.15, 0.5, 1.03)], decay: 0.3, transient: 0.56, sub: 0.3 },
  'toggle.off': { hits: [hit(0.86, 0.48, 0.97)], decay: 0.32, transient: 0.5, sub: 0.34 },
  'toast.in': { hits: [hit(1.24, 0.38, 0.98, 0.012), hit(0.92, 0.25, 0.9, 0.078)], decay: 1.34, reverb: 1.55, transient: 0.1, sub: 0.12 },
  'action.send': { hits: [hit(1.1, 0.62, 1.22)], decay: 0.82, transient: 0.6, sub: 0.3 },
  'state.error': { hits: [hit(0.64, 0.56, 0.86), hit(0.46, 0.4, 0.78, 0.07)], decay: 0.82, reverb: 0.16, transient: 0.14, sub: 0.72 },
  'ui.confirm': { hits: [hit(1.04, 0.58, 1.03), hit(1.64, 0.54, 1.1, 0.1)], decay: 1.66, reverb: 0.9, transient: 0.5, sub: 0.32 },
  'drag.drop': { hits: [hit(0.9, 0.46, 0.96)], decay: 0.55, reverb: 0.4, transient: 0.32, sub: 0.55 },
  'ui.progress': { hits: [hit(0.92, 0.18)], decay: 0.42, reverb: 0.35, transient: 0.2, sub: 0.15 },
  'vaxo.green': { hits: [hit(1.1, 0.42, 1.02), hit(1.47, 0.38, 1.03, 0.07)], decay: 1.3, reverb: 1.2, transient: 0.2, sub: 0.15 },
  'vaxo.red': { hits: [hit(0.92, 0.46, 0.97), hit(0.69, 0.4, 0.94, 0.08)], decay: 1.1, reverb: 0.6, transient: 0.16, sub: 0.4 },
  'vaxo.orange': { hits: [hit(1, 0.36), hit(1, 0.32, undefined, 0.12)], decay: 0.6, reverb: 0.5, transient: 0.4, sub: 0.2 },
  'vaxo.blue': { hits: [hit(1.12, 0.36, 0.99)], decay: 1.2, reverb: 1.2, transient: 0.12, sub: 0.14 },
} satisfies Record<string, Cue>;
export type CueName = keyof typeof CUES;

export const CUE_GAP_MS = 400;
export const SOUND_KEY = 'vantor:sound-enabled';
const SILENT = 0.0001;

/** The part of the platform's audio graph the cues use. */
export type AudioGraph = Pick<
  AudioContext,
  'currentTime' | 'sampleRate' | 'destination' | 'state' | 'resume' | 'createGain' | 'createOscillator' | 'createBiquadFilter' | 'createBufferSource' | 'createBuffer' | 'createConvolver' | 'createDynamicsCompressor'
>;

interface Shared {
  ctx: AudioGraph;
  master: GainNode;
  reverb: ConvolverNode;
  noise: AudioBuffer;
}

export interface SoundDeps {
  makeContext: () => AudioGraph | null;
  random: () => number;
  now: () => number;
  storage: { get: (k: string) => string | null; set: (k: string, v: string) => void };
}

export class SoundCues {
  private shared: Shared | null = null;
  private lastAt = -Infinity;

  constructor(private readonly deps: SoundDeps) {}

  enabled(): boolean {
    return this.deps.storage.get(SOUND_KEY) !== 'false';
  }

  setEnabled(on: boolean): void {
    this.deps.storage.set(SOUND_KEY, on ? 'true' : 'false');
    if (on) {
      const s = this.graph();
      if (s && s.ctx.state === 'suspended') void s.ctx.resume().catch(() => undefined);
    }
  }

  private graph(): Shared | null {
    if (this.shared) return this.shared;
    const ctx = this.deps.makeContext();
    if (!ctx) return null;
    const master = ctx.createGain();
    const comp = ctx.createDynamicsCompressor();
    master.connect(comp);
    comp.connect(ctx.destination);
    const rate = ctx.sampleRate;
    const tail = ctx.createBuffer(2, Math.round(rate * 0.1), rate);
    for (let ch = 0; ch < 2; ch++) {
      const data = tail.getChannelData(ch);
      for (let i = 0; i < data.length; i++) data[i] = (this.deps.random() * 2 - 1) * (1 - i / data.length) ** 3;
    }
    const reverb = ctx.createConvolver();
    reverb.buffer = tail;
    const reverbLp = ctx.createBiquadFilter();
    reverbLp.type = 'lowpass';
    reverbLp.frequency.value = 2200;
    reverb.connect(reverbLp);
    reverbLp.connect(master);
    const noise = ctx.createBuffer(1, Math.round(rate * 0.2), rate);
    const nd = noise.getChannelData(0);
    for (let i = 0; i < nd.length; i++) nd[i] = this.deps.random() * 2 - 1;
    this.shared = { ctx, master, reverb, noise };
    return this.shared;
  }

  private jitter(pct: number): number {
    return 1 + (this.deps.random() * 2 - 1) * (pct / 100);
  }

  /** Plays a cue; false when sounds are off, the graph is unavailable or a cue played under 400 ms ago. */
  play(name: CueName, presetName: PresetName = 'crisp'): boolean {
    if (!this.enabled()) return false;
    const now = this.deps.now();
    if (now - this.lastAt < CUE_GAP_MS) return false;
    const g = this.graph();
    if (!g) return false;
    this.lastAt = now;
    const cue: Cue = CUES[name];
    const p: Preset = PRESETS[presetName];
    for (const h of cue.hits) this.playHit(g, p, cue, h);
    return true;
  }

  private playHit(g: Shared, p: Preset, cue: Cue, h: Hit): void {
    const { ctx } = g;
    const spread = () => (p.layerSpreadMs + (this.deps.random() * 2 - 1)) / 1000;
    const t0 = ctx.currentTime + h.at;
    const attack = p.attackMs / 1000;
    const decay = (p.decayMs * (cue.decay ?? 1)) / 1000;
    const f0 = p.baseHz * h.pitch * this.jitter(p.pitchVarPct);
    const peak = 0.8 * h.gain * this.jitter(p.volJitterPct);
    const glideTo = h.glide !== undefined ? f0 * h.glide : Math.max(40, f0 * (1 - p.bodyDropPct / 100));

    // Body: oscillator → low-pass → envelope → master, with a reverb send.
    const osc = ctx.createOscillator();
    osc.type = 'sine';
    osc.frequency.setValueAtTime(f0, t0);
    osc.frequency.exponentialRampToValueAtTime(glideTo, t0 + attack + 0.7 * decay);
    const lp = ctx.createBiquadFilter();
    lp.type = 'lowpass';
    lp.frequency.value = p.bodyLp;
    const env = this.envelope(ctx, t0, attack, decay, peak);
    const send = ctx.createGain();
    send.gain.value = Math.min(0.6, p.reverbWet * (cue.reverb ?? 1));
    osc.connect(lp);
    lp.connect(env);
    env.connect(g.master);
    env.connect(send);
    send.connect(g.reverb);
    this.run(osc, t0, t0 + attack + decay, [osc, lp, env, send]);

    let layer = 1;
    const at = () => t0 + spread() * layer++;

    // Noise transient through the preset's filter.
    const tStart = at();
    this.noiseBurst(g, tStart, p.transient.ms / 1000, p.transient.shape, p.transient.hz, p.transient.amt * (cue.transient ?? 1));

    // Sub one octave down.
    const subStart = at();
    const sub = ctx.createOscillator();
    sub.type = 'sine';
    sub.frequency.setValueAtTime(f0 / 2, subStart);
    const subEnv = this.envelope(ctx, subStart, attack, decay, p.sub * (cue.sub ?? 1));
    sub.connect(subEnv);
    subEnv.connect(g.master);
    this.run(sub, subStart, subStart + attack + decay, [sub, subEnv]);

    if (p.click) this.noiseBurst(g, at(), p.click.ms / 1000, 'bandpass', p.click.hz, p.click.amt);
    if (p.ping) {
      const pStart = at();
      const ping = ctx.createOscillator();
      ping.type = 'sine';
      ping.frequency.setValueAtTime(p.ping.hz, pStart);
      ping.frequency.exponentialRampToValueAtTime(p.ping.hz * 0.94, pStart + attack + decay);
      const pingEnv = this.envelope(ctx, pStart, attack, decay, p.ping.amt);
      ping.connect(pingEnv);
      pingEnv.connect(g.master);
      this.run(ping, pStart, pStart + attack + decay, [ping, pingEnv]);
    }
  }

  private envelope(ctx: AudioGraph, t0: number, attack: number, decay: number, peak: number): GainNode {
    const env = ctx.createGain();
    env.gain.setValueAtTime(SILENT, t0);
    env.gain.linearRampToValueAtTime(peak, t0 + attack);
    env.gain.exponentialRampToValueAtTime(SILENT, t0 + attack + decay);
    return env;
  }

  private noiseBurst(g: Shared, t0: number, seconds: number, shape: Shape, hz: number, amount: number): void {
    const src = g.ctx.createBufferSource();
    src.buffer = g.noise;
    const filter = g.ctx.createBiquadFilter();
    filter.type = shape;
    filter.frequency.value = hz;
    const env = g.ctx.createGain();
    env.gain.setValueAtTime(amount, t0);
    env.gain.exponentialRampToValueAtTime(SILENT, t0 + seconds);
    src.connect(filter);
    filter.connect(env);
    env.connect(g.master);
    this.run(src, t0, t0 + seconds, [src, filter, env]);
  }

  /** Starts a source and disconnects its nodes once it has ended. */
  private run(src: AudioScheduledSourceNode, start: number, stop: number, nodes: AudioNode[]): void {
    src.onended = () => nodes.forEach((n) => n.disconnect());
    src.start(start);
    src.stop(stop + 0.02);
  }
}
