// The practice survey as the dock runs it: offered in the strip through the attention budget, then
// asked in a panel; the panel subscribes to the phase kept here.
import type { Outcome, Reaction } from '../strip/attention';
import type { StripToast } from '../strip/queue';
import {
  acceptSurvey,
  advance,
  answerPatch,
  needsText,
  parseSurvey,
  PROFILE_EVERY_MS,
  SURVEY_TOAST_KEY,
  surveyDue,
  surveyKey,
  type Patch,
  type PracticeProfile,
  type SurveyMemory,
  type SurveyPhase,
} from './survey';

export interface SurveyDeps {
  now: () => number;
  storage: Pick<Storage, 'getItem' | 'setItem'>;
  userId: string;
  strings: () => { offer: string; answer: string; notNowReply: string };
  /** The assistant may speak: suggestions on, no recording, strip empty, assistant idle. */
  quiet: () => boolean;
  profile: () => Promise<PracticeProfile | null>;
  /** Writes the answer to the profile; false when it was not saved. */
  save: (patch: Patch) => Promise<boolean>;
  budget: { ask: () => Outcome; react: (r: Reaction) => void } | null;
  strip: { show: (t: StripToast) => void; present: (key: string) => boolean };
  toast: (t: StripToast) => void;
  track: (event: string, props?: Record<string, unknown>) => void;
}

export class PracticeSurvey {
  private profile: { at: number; value: PracticeProfile | null } | null = null;
  private reading = false;
  private offered: { answered: boolean } | null = null;
  private phase: SurveyPhase | null = null;
  private saving = false;
  private listeners = new Set<() => void>();

  constructor(private readonly d: SurveyDeps) {}

  subscribe(cb: () => void): () => void {
    this.listeners.add(cb);
    return () => this.listeners.delete(cb);
  }

  /** The panel's phase; null while no panel is open. */
  current(): SurveyPhase | null {
    return this.phase;
  }

  busy(): boolean {
    return this.saving;
  }

  private set(phase: SurveyPhase | null): void {
    this.phase = phase;
    for (const cb of [...this.listeners]) cb();
  }

  private memory(): SurveyMemory {
    return parseSurvey(this.d.storage.getItem(surveyKey(this.d.userId)));
  }

  private remember(m: SurveyMemory): void {
    this.d.storage.setItem(surveyKey(this.d.userId), JSON.stringify(m));
  }

  /** One look; true while the survey holds the strip or its panel (the questions after it wait). */
  check(): boolean {
    if (this.phase) return true;
    if (this.offered) {
      if (this.d.strip.present(SURVEY_TOAST_KEY)) return true;
      if (!this.offered.answered) this.d.budget?.react('ignored');
      this.offered = null;
      return false;
    }
    const now = this.d.now();
    const m = this.memory();
    if (m.done) return false;
    if (!this.profile || now - this.profile.at >= PROFILE_EVERY_MS) {
      if (!this.reading) {
        this.reading = true;
        void this.d.profile().then((value) => {
          this.reading = false;
          // A failed read tries again at the next interval, not on every look.
          this.profile = { at: this.d.now(), value };
        });
      }
      return false;
    }
    const p = this.profile.value;
    if (!p || !surveyDue(m, p, now) || !this.d.quiet()) return false;
    if (this.d.budget && this.d.budget.ask() !== 'granted') return false;
    this.remember({ ...m, offers: m.offers + 1, lastOfferAt: now });
    this.offered = { answered: false };
    this.d.track('vaxo_practice_survey_offered', { offer: m.offers + 1 });
    const s = this.d.strings();
    this.d.strip.show({ key: SURVEY_TOAST_KEY, news: true, newsKind: 'ask', message: s.offer, actions: [{ label: s.answer, onClick: () => this.open() }] });
    return true;
  }

  /** "Answer" in the strip. */
  open(): void {
    if (this.offered) this.offered.answered = true;
    this.d.budget?.react('engaged');
    this.d.track('vaxo_practice_survey_opened');
    this.set({ kind: 'intro' });
  }

  /** "Sure": the open questions of the profile as last read. */
  accept(): void {
    const p = this.profile?.value;
    if (this.phase?.kind !== 'intro' || !p) return;
    this.set(acceptSurvey(p));
  }

  /** "Not now": the survey waits for its next offer. */
  decline(): void {
    if (this.phase?.kind !== 'intro') return;
    this.d.track('vaxo_practice_survey_closed', { reason: 'not_now' });
    this.set(null);
    this.d.toast({ message: this.d.strings().notNowReply });
  }

  /** A choice of the current question; one that wants a typed answer first asks for it. */
  choose(choice: string): Promise<void> {
    const s = this.phase;
    if (s?.kind !== 'ask') return Promise.resolve();
    if (needsText(s.queue[0], choice)) {
      this.set({ ...s, typing: true, failed: false });
      return Promise.resolve();
    }
    return this.answer(choice, '');
  }

  /** The typed answer after "Another city", "Other software" or "Other". */
  submitText(choice: string, text: string): Promise<void> {
    return this.answer(choice, text);
  }

  skip(): void {
    const s = this.phase;
    if (s?.kind !== 'ask' || this.saving) return;
    this.d.track('vaxo_practice_survey_answered', { question: s.queue[0], skipped: true });
    this.step(advance(s, null));
  }

  private async answer(choice: string, text: string): Promise<void> {
    const s = this.phase;
    if (s?.kind !== 'ask' || this.saving) return;
    const q = s.queue[0];
    const patch = answerPatch(q, choice, text);
    if (!patch) return;
    this.saving = true;
    const ok = await this.d.save(patch).catch(() => false);
    this.saving = false;
    if (this.phase !== s) return;
    if (!ok) {
      this.set({ ...s, failed: true });
      return;
    }
    if (this.profile?.value) this.profile = { ...this.profile, value: { ...this.profile.value, ...patch } };
    this.d.track('vaxo_practice_survey_answered', { question: q, skipped: false });
    this.step(advance(s, patch));
  }

  private step(next: SurveyPhase): void {
    if (next.kind === 'end') {
      this.remember({ ...this.memory(), done: true });
      this.d.track('vaxo_practice_survey_closed', { reason: 'completed' });
    }
    this.set(next);
  }

  /** The panel went away: midway it counts as closed by the user. */
  close(): void {
    const s = this.phase;
    if (!s) return;
    if (s.kind === 'intro' || s.kind === 'ask') this.d.track('vaxo_practice_survey_closed', { reason: 'dismissed' });
    this.set(null);
  }

  /** Sign-out: the pending offer and panel are forgotten. */
  reset(): void {
    this.offered = null;
    this.profile = null;
    this.set(null);
  }
}
