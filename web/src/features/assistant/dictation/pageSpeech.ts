// The browser road over this page's own recogniser, microphone, recorder and the server's
// transcription function.
import type { SupabaseClient } from '@supabase/supabase-js';
import { getSupabaseClient } from '@/cloud/client';
import { localeFromLanguages, readStoredLocale } from '@/i18n';
import { BrowserSpeech, type BrowserSpeechDeps, type Recogniser } from './browserSpeech';

type SpeechWindow = { SpeechRecognition?: new () => Recogniser; webkitSpeechRecognition?: new () => Recogniser };

/** The browser's speech recogniser, when it has one. */
export function pageRecogniser(): (new () => Recogniser) | null {
  if (typeof window === 'undefined') return null;
  const w = window as unknown as SpeechWindow;
  return w.SpeechRecognition ?? w.webkitSpeechRecognition ?? null;
}

function analyse(stream: MediaStream): ReturnType<NonNullable<BrowserSpeechDeps['analyse']>> {
  if (typeof AudioContext !== 'function') return null;
  const ctx = new AudioContext();
  const source = ctx.createMediaStreamSource(stream);
  const analyser = ctx.createAnalyser();
  analyser.fftSize = 1024;
  source.connect(analyser);
  const samples = new Float32Array(analyser.fftSize);
  return {
    read: () => {
      analyser.getFloatTimeDomainData(samples);
      return samples;
    },
    close: () => {
      source.disconnect();
      void ctx.close();
    },
  };
}

/** Sends the recording as a form {audio "dictation", seconds}; the reply's text, or "". */
export async function transcribeOnServer(sb: SupabaseClient | null, audio: Blob, seconds: number): Promise<string> {
  if (!sb) throw new Error('no_client');
  const form = new FormData();
  form.append('audio', audio, 'dictation');
  form.append('seconds', String(Math.round(seconds * 100) / 100));
  const { data, error } = await sb.functions.invoke<{ text?: unknown }>('vaxo_dictate', { body: form });
  if (error) throw error;
  return typeof data?.text === 'string' ? data.text : '';
}

export function pageBrowserSpeech(lang: () => string, level: (v: number) => void): BrowserSpeech {
  const media = typeof navigator !== 'undefined' ? navigator.mediaDevices : undefined;
  return new BrowserSpeech({
    Recognition: pageRecogniser(),
    lang,
    clientHints: typeof navigator !== 'undefined' && 'userAgentData' in navigator,
    getUserMedia: media?.getUserMedia ? (c) => media.getUserMedia(c) : null,
    // The recorder's events carry more than the data read here.
    Recorder: typeof MediaRecorder === 'function' ? (MediaRecorder as unknown as BrowserSpeechDeps['Recorder']) : null,
    analyse,
    transcribe: (audio, seconds) => transcribeOnServer(getSupabaseClient(), audio, seconds),
    level,
    now: () => Date.now(),
    setTimeout: (fn, ms) => setTimeout(fn, ms),
    clearTimeout: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
    setInterval: (fn, ms) => setInterval(fn, ms),
    clearInterval: (t) => clearInterval(t as ReturnType<typeof setInterval>),
  });
}

/** The interface's language in a browser: the stored choice, else the browser's languages. */
export function interfaceLanguage(): string {
  return readStoredLocale() ?? localeFromLanguages(typeof navigator === 'undefined' ? [] : (navigator.languages ?? [navigator.language]));
}
