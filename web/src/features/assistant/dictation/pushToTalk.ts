// Push-to-talk: holding Space (or the microphone button) dictates into the assistant. The key
// handling is kept apart from the speech adapter so both can be driven by hand.

export type TalkPhase = 'idle' | 'listening' | 'processing';
export type TalkError = 'empty' | 'stt' | 'browser';

/** Where the keyboard focus is when Space goes down. */
export type FocusKind = 'input-empty' | 'input-text' | 'editable' | 'control' | 'none';

export interface SpeechAdapter {
  /** Rejects when listening could not start. */
  start(): Promise<void>;
  /** Resolves to the recognised text; rejects when recognition failed. */
  stop(discarded: boolean): Promise<string>;
}

export interface PushToTalkDeps {
  speech: SpeechAdapter;
  /** Starting is allowed now (nothing answering, input usable). */
  canStart: () => boolean;
  focus: () => FocusKind;
  modalOpen: () => boolean;
  /** A failure that comes from the browser's recognition service. */
  isBrowserFailure: (error: unknown) => boolean;
  deliver: (text: string) => void;
  changed: () => void;
  now: () => number;
  setTimer: (fn: () => void, ms: number) => unknown;
  clearTimer: (t: unknown) => void;
}

export const HOLD_MS = 250;

export interface SpaceKey {
  key: string;
  repeat: boolean;
  composing: boolean;
  modifier: boolean;
}

export class PushToTalk {
  phase: TalkPhase = 'idle';
  error: TalkError | null = null;
  private held: { at: number; timer: unknown; begun: boolean } | null = null;
  private started: Promise<{ ok: true } | { ok: false; error: unknown }> | null = null;

  constructor(private readonly deps: PushToTalkDeps) {}

  private set(phase: TalkPhase, error: TalkError | null = this.error): void {
    this.phase = phase;
    this.error = error;
    this.deps.changed();
  }

  /** Resolves true when the key was taken (the caller then prevents its default). */
  keyDown(e: SpaceKey): boolean {
    if (e.key !== ' ' || e.repeat || e.composing || e.modifier) return false;
    const f = this.deps.focus();
    if (this.phase === 'listening') {
      if (f !== 'input-empty' && f !== 'input-text' && f !== 'none') return false;
      void this.finish();
      return true;
    }
    if (this.phase !== 'idle' || this.held || !this.deps.canStart()) return false;
    if (f === 'input-text' || f === 'editable' || f === 'control' || this.deps.modalOpen()) return false;
    const held = { at: this.deps.now(), timer: null as unknown, begun: false };
    held.timer = this.deps.setTimer(() => {
      const now = this.deps.focus();
      if (this.held !== held || !this.deps.canStart() || now === 'editable' || now === 'input-text') return;
      held.begun = true;
      this.begin();
    }, HOLD_MS);
    this.held = held;
    return true;
  }

  keyUp(key: string): void {
    if (key !== ' ' || !this.held) return;
    const held = this.held;
    this.held = null;
    this.deps.clearTimer(held.timer);
    if (this.deps.now() - held.at < HOLD_MS || !held.begun) return;
    void this.finish();
  }

  /** Losing the window's focus counts as letting the key go. */
  blur(): void {
    this.keyUp(' ');
  }

  /** The microphone button toggles. */
  click(): void {
    if (this.phase === 'listening') void this.finish();
    else if (this.phase === 'idle' && this.deps.canStart()) this.begin();
  }

  dismissError(): void {
    if (this.error) this.set(this.phase, null);
  }

  private begin(): void {
    this.set('listening', null);
    this.started = this.deps.speech.start().then(
      () => ({ ok: true as const }),
      (error: unknown) => ({ ok: false as const, error }),
    );
  }

  async finish(): Promise<void> {
    if (this.phase !== 'listening') return;
    this.set('processing');
    const start = (await this.started) ?? { ok: false as const, error: null };
    this.started = null;
    if (!start.ok) {
      this.set('idle', this.deps.isBrowserFailure(start.error) ? 'browser' : 'empty');
      return;
    }
    try {
      const text = (await this.deps.speech.stop(false)).trim();
      if (text) {
        this.set('idle', null);
        this.deps.deliver(text);
      } else this.set('idle', 'empty');
    } catch (e) {
      this.set('idle', this.deps.isBrowserFailure(e) ? 'browser' : 'stt');
    }
  }

  /** Unmounting while listening finishes; a held key is forgotten. */
  dispose(): void {
    if (this.held) this.deps.clearTimer(this.held.timer);
    this.held = null;
    if (this.phase === 'listening') void this.finish();
  }
}

const CONTROL_ROLES = new Set(['button', 'link', 'menuitem', 'menuitemcheckbox', 'menuitemradio', 'option', 'switch', 'checkbox', 'radio', 'slider']);

/** Classifies the focused element against the assistant's input. */
export function focusKind(active: Element | null, input: HTMLTextAreaElement | null): FocusKind {
  if (!active || active === document.body || active === document.documentElement) return 'none';
  if (input && active === input) return input.value ? 'input-text' : 'input-empty';
  const el = active as HTMLElement;
  if (el.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(el.tagName)) {
    const type = (el as HTMLInputElement).type;
    if (el.tagName === 'INPUT' && ['checkbox', 'radio', 'range', 'button', 'submit'].includes(type)) return 'control';
    return 'editable';
  }
  if (['BUTTON', 'A', 'SUMMARY'].includes(el.tagName) || CONTROL_ROLES.has(el.getAttribute('role') ?? '')) return 'control';
  return 'none';
}

/** Where dictated text goes: after the draft, into the draft when sending is not possible, else sent. */
export function deliverTo(draft: string, canSend: boolean, text: string): { draft: string } | { send: string } {
  if (draft.trim()) return { draft: `${draft.replace(/\s+$/u, '')} ${text}` };
  if (!canSend) return { draft: text };
  return { send: text };
}
