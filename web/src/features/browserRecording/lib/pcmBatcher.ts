// Collects audio frames into half-second batches of interleaved 16-bit PCM: the microphone first, the
// tab's audio second when there are two channels. Runs on the audio thread inside the worklet
// "vantor-pcm-tap"; its source is sent there as text, so it uses nothing from outside itself.

export interface PcmBatch {
  pcm: Int16Array;
  micPeak: number;
  drained?: true;
}

export interface PcmBatcher {
  push(mic: Float32Array, tab: Float32Array | null): void;
  drain(): void;
}

export function createPcmBatcher(sampleRate: number, channels: number, post: (batch: PcmBatch) => void): PcmBatcher {
  const batch = Math.round(sampleRate / 2);
  let buffer = new Int16Array(batch * channels);
  let count = 0;
  let micPeak = 0;
  const toInt = (v: number) => Math.max(-1, Math.min(1, v)) * 32767;
  const restart = () => {
    buffer = new Int16Array(batch * channels);
    count = 0;
    micPeak = 0;
  };
  return {
    push(mic, tab) {
      for (let i = 0; i < mic.length; i += 1) {
        const m = mic[i];
        const mag = Math.abs(m);
        if (mag > micPeak) micPeak = mag;
        buffer[count * channels] = toInt(m);
        if (channels === 2) buffer[count * channels + 1] = toInt(tab ? tab[i] : 0);
        count += 1;
        if (count === batch) {
          post({ pcm: buffer, micPeak });
          restart();
        }
      }
    },
    drain() {
      post({ pcm: buffer.slice(0, count * channels), micPeak, drained: true });
      restart();
    },
  };
}

/** The worklet module's text: the batcher above and a processor that feeds it. */
export function pcmTapSource(): string {
  return `const createPcmBatcher = ${createPcmBatcher.toString()};
class VantorPcmTap extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const channels = (options && options.processorOptions && options.processorOptions.channels) === 2 ? 2 : 1;
    this.batcher = createPcmBatcher(sampleRate, channels, (b) => this.port.postMessage(b, [b.pcm.buffer]));
    this.port.onmessage = () => this.batcher.drain();
  }
  process(inputs) {
    const input = inputs[0] || [];
    if (input[0]) this.batcher.push(input[0], input[1] || null);
    return true;
  }
}
registerProcessor('vantor-pcm-tap', VantorPcmTap);
`;
}
