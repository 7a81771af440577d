// A product question as the dock runs it: offered in the strip, claimed on the server once seen
// for 3 s (or opened), asked in a panel, answered, muted or left, and closed with that outcome.
import type { Outcome, Reaction } from '../strip/attention';
import type { StripToast } from '../strip/queue';
import { ASKS_KEY, parseAsks, pickTopic, type AskTopic, type AskWorld } from './asks';

export const ASK_TOAST_KEY = 'vaxo:product-question';
export const FACTS_EVERY_MS = 600_000;
export const SEEN_MS = 3_000;
export const THANKS_MS = 2_600;
export const MESSAGE_MAX = 2_000;

export type AskFacts = Omit<AskWorld, 'now' | 'memory'>;
export type CloseOutcome = 'opened' | 'muted' | 'dismissed' | 'ignored';

export type AskPhase =
  | { kind: 'choices'; topic: AskTopic }
  | { kind: 'text'; topic: AskTopic; choice: string; failed: boolean }
  | { kind: 'thanks'; wrote: boolean }
  | { kind: 'muted' };

export interface AskDeps {
  now: () => number;
  setTimer: (fn: () => void, ms: number) => unknown;
  clearTimer: (t: unknown) => void;
  storage: Pick<Storage, 'getItem'>;
  strings: () => { offer: string; answer: string };
  quiet: () => boolean;
  facts: () => Promise<AskFacts | null>;
  budget: { ask: (hot: boolean) => Outcome; react: (r: Reaction) => void } | null;
  strip: { show: (t: StripToast) => void; present: (key: string) => boolean; visible: (key: string) => boolean };
  claim: (topic: string, questionKey: string) => Promise<string | null>;
  submit: (id: string, choice: string, message: string) => Promise<boolean>;
  close: (id: string, outcome: CloseOutcome, choice: string | null) => void;
  track: (event: string, props?: Record<string, unknown>) => void;
}

interface Offer {
  topic: AskTopic;
  visibleMs: number;
  lastAt: number;
  answered: boolean;
  claim: Promise<string | null> | null;
  id: string | null;
}

export class ProductQuestions {
  private facts: { at: number; value: AskFacts | null } | null = null;
  private reading = false;
  private offer: Offer | null = null;
  private phase: AskPhase | null = null;
  private chosen: string | null = null;
  private timer: unknown = null;
  private listeners = new Set<() => void>();

  constructor(private readonly d: AskDeps) {}

  subscribe(cb: () => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }

  current(): AskPhase | null {
    return this.phase;
  }

  private set(phase: AskPhase | null): void {
    this.phase = phase;
    for (const cb of [...this.listeners]) cb();
  }

  /** Claims the question once; the server's id comes back later. */
  private claimOnce(o: Offer): Promise<string | null> {
    o.claim ??= this.d.claim(o.topic.topic, o.topic.questionKey).then((id) => {
      o.id = id;
      if (id) this.d.track('feedback_ask_shown', { topic: o.topic.topic, question: o.topic.questionKey });
      return id;
    });
    return o.claim;
  }

  /** One look; true while a question holds the strip or its panel. */
  check(): boolean {
    if (this.phase) return true;
    const now = this.d.now();
    const o = this.offer;
    if (o) {
      if (this.d.strip.visible(ASK_TOAST_KEY)) o.visibleMs += now - o.lastAt;
      o.lastAt = now;
      if (o.visibleMs >= SEEN_MS) void this.claimOnce(o);
      if (this.d.strip.present(ASK_TOAST_KEY)) return true;
      this.offer = null;
      if (o.answered) return false;
      // Never seen long enough: nothing was claimed, so the topic stays open.
      if (!o.claim) {
        this.d.budget?.react('unseen');
        return false;
      }
      this.d.budget?.react('ignored');
      void o.claim.then((id) => id && this.closeAs(id, 'ignored', null));
      return false;
    }
    if (!this.facts || now - this.facts.at >= FACTS_EVERY_MS) {
      if (!this.reading) {
        this.reading = true;
        void this.d.facts().then((value) => {
          this.reading = false;
          this.facts = { at: this.d.now(), value };
        });
      }
      return false;
    }
    const f = this.facts.value;
    if (!f) return false;
    const topic = pickTopic({ ...f, now, memory: parseAsks(this.d.storage.getItem(ASKS_KEY)) });
    if (!topic || !this.d.quiet()) return false;
    if (this.d.budget && this.d.budget.ask(topic.hot) !== 'granted') return false;
    this.offer = { topic, visibleMs: 0, lastAt: now, answered: false, claim: null, id: null };
    // Asked once per fetch of the allowed topics: the server settles it when the question closes.
    this.facts = null;
    const s = this.d.strings();
    this.d.strip.show({ key: ASK_TOAST_KEY, news: true, newsKind: 'ask', message: s.offer, actions: [{ label: s.answer, onClick: () => this.open() }] });
    return true;
  }

  /** "Answer" in the strip. */
  open(): void {
    const o = this.offer;
    if (!o) return;
    o.answered = true;
    this.d.budget?.react('engaged');
    void this.claimOnce(o);
    this.set({ kind: 'choices', topic: o.topic });
  }

  choose(choice: string): void {
    const p = this.phase;
    if (p?.kind !== 'choices') return;
    this.chosen = choice;
    this.set({ kind: 'text', topic: p.topic, choice, failed: false });
  }

  /** Sends the choice with the optional text; the panel thanks and closes itself. */
  async send(message: string): Promise<void> {
    const p = this.phase;
    const o = this.offer;
    if (p?.kind !== 'text' || !o) return;
    const text = message.trim().slice(0, MESSAGE_MAX);
    const id = await this.claimOnce(o);
    const ok = id !== null && (await this.d.submit(id, p.choice, text).catch(() => false));
    if (this.phase !== p) return;
    if (!ok || !id) {
      this.set({ ...p, failed: true });
      return;
    }
    this.d.track('feedback_ask_answered', { topic: p.topic.topic, choice: p.choice, wrote: text !== '' });
    this.set({ kind: 'thanks', wrote: text !== '' });
    this.closeAs(id, 'opened', p.choice);
    this.timer = this.d.setTimer(() => {
      this.timer = null;
      this.finish();
    }, THANKS_MS);
  }

  /** "Don't ask about this". */
  mute(): void {
    const o = this.offer;
    if (!o || !this.phase || this.phase.kind === 'thanks') return;
    const choice = this.chosen;
    this.set({ kind: 'muted' });
    void this.claimOnce(o).then((id) => id && this.closeAs(id, 'muted', choice));
  }

  /** The panel went away. */
  leave(): void {
    const o = this.offer;
    const p = this.phase;
    const choice = this.chosen;
    if (o && p && (p.kind === 'choices' || p.kind === 'text')) void this.claimOnce(o).then((id) => id && this.closeAs(id, 'dismissed', choice));
    this.finish();
  }

  private closeAs(id: string, outcome: CloseOutcome, choice: string | null): void {
    this.d.close(id, outcome, choice);
    this.d.track('feedback_ask_closed', { outcome });
  }

  private finish(): void {
    if (this.timer !== null) this.d.clearTimer(this.timer);
    this.timer = null;
    this.offer = null;
    this.chosen = null;
    this.set(null);
  }

  /** Sign-out or unmount: pending offers and claims are forgotten, no timer is left. */
  reset(): void {
    this.facts = null;
    this.finish();
  }
}
