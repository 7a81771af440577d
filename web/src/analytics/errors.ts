// Uncaught errors become "app_exception" events with a message stripped of personal data.
import { track } from './index';
import { surfaceOf } from '@/lib/routes';
import { windowLabel } from '@/desktop/shell';

const MAX_REPORTS = 50;
const SAME_KEY_MS = 5_000;
const MAX_KEYS = 64;

let reports = 0;
const seen = new Map<string, number>();

export function errorName(error: unknown): string {
  const raw = error instanceof Error ? error.name : 'Error';
  const name = typeof raw === 'string' ? raw.trim() : '';
  return /^[A-Za-z][A-Za-z0-9_$]{0,63}$/.test(name) ? name : 'Error';
}

function quotedNeedsHiding(v: string): boolean {
  return /[\s@]/.test(v) || v.length > 40 || /[^\x20-\x7E]/.test(v) || /^[A-Z]/.test(v);
}

export function scrubMessage(message: string): string {
  let s = message;
  s = s.replace(/(?<=\p{L})['’](?=\p{L})/gu, '');
  // eslint-disable-next-line no-control-regex -- the whole non-ASCII range is meant
  s = s.replace(/[^\x00-\x7F]{2,}/g, '<x>');
  s = s.replace(/[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}/g, '<email>');
  s = s.replace(/\b[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\b/g, '<id>');
  s = s.replace(/\b(?:https?|file|data|blob):[^\s'"]*/gi, '<url>');
  s = s.replace(/'([^']*)'/g, (m, v: string) => (quotedNeedsHiding(v) ? "'<val>'" : m));
  s = s.replace(/"([^"]*)"/g, (m, v: string) => (quotedNeedsHiding(v) ? '"<val>"' : m));
  s = s.replace(/\b[A-Z][a-z]+(?:\s+[A-Z][a-z]+)+\b/g, '<name>');
  s = s.replace(/(?<=\s)[A-Z][a-z]+\b/g, '<name>');
  s = s.replace(/\d{7,}/g, '<num>');
  s = s.replace(/\s+/g, ' ').trim();
  if (s.length > 120) s = `${s.slice(0, 120)}…`;
  return s;
}

function messageOf(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message ?? '';
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return '';
}

export interface ExceptionReport {
  handler: string;
  error: unknown;
  surface?: string;
}

export function reportException({ handler, error, surface }: ExceptionReport): void {
  try {
    if (reports >= MAX_REPORTS) return;
    const name = errorName(error);
    const digest = scrubMessage(messageOf(error));
    const where =
      surface ?? (typeof location === 'undefined' ? 'unknown' : surfaceOf(location.pathname));
    const webview = windowLabel() ?? 'browser';
    const key = [name, digest, where, webview].join('|');
    const now = Date.now();
    const last = seen.get(key);
    if (last !== undefined && now - last < SAME_KEY_MS) return;
    seen.set(key, now);
    if (seen.size > MAX_KEYS) {
      for (const [k, t] of seen) if (now - t > SAME_KEY_MS) seen.delete(k);
    }
    reports += 1;
    track('app_exception', {
      error_name: name,
      message_digest: digest,
      handler,
      surface: where,
      webview,
    });
  } catch {
    /* reporting never throws */
  }
}

/** Installs the window-wide listeners; returns their removal. */
export function installErrorListeners(): () => void {
  const onError = (e: ErrorEvent) =>
    reportException({ handler: 'window_error', error: e.error ?? e.message });
  const onRejection = (e: PromiseRejectionEvent) =>
    reportException({ handler: 'unhandled_rejection', error: e.reason });
  window.addEventListener('error', onError);
  window.addEventListener('unhandledrejection', onRejection);
  return () => {
    window.removeEventListener('error', onError);
    window.removeEventListener('unhandledrejection', onRejection);
  };
}

export function resetErrorReportsForTests(): void {
  reports = 0;
  seen.clear();
}
