// The wait tour as the dock runs it: while a recording is processed one feature is introduced in
// the strip with its card; when the note is ready the follow-up comes (the recap, the next-session
// proposal, Insights); outside processing the schedule or Insights card may come once.
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import type { Outcome, Reaction } from '../strip/attention';
import type { StripToast } from '../strip/queue';
import { COUNTS_EVERY_MS, INSIGHTS_AT, INTRO_DELAY_MS, OUTSIDE_EVERY_MS, outsideFeature, parseWaitTour, processingFeature, waitTourKey, type WaitFeature } from './waitTour';

export const WAIT_TOUR_TOAST_KEY = 'vaxo:wait-tour';

export interface ProcessingSession {
  sessionId: string;
  clientId: string;
  clientName: string;
  /** When the session started (its start proposes the next one). */
  startedAt: number;
}

/** What the tour needs to know about the user; read through the deps. */
export interface WaitFacts {
  /** Non-example sessions created up to the processing one (or all, outside processing). */
  sessions: number;
  /** Sessions whose note is ready. */
  finished: number;
  scheduleOn: boolean;
  hasSchedule: boolean;
  siteAvailable: boolean;
  insightsOn: boolean;
}

export interface Recap {
  html: string;
  text: string;
  /** Short lines for the card. */
  lines: string[];
}

export interface WaitTourDeps {
  now: () => number;
  setTimer: (fn: () => void, ms: number) => unknown;
  clearTimer: (t: unknown) => void;
  storage: Pick<Storage, 'getItem' | 'setItem'>;
  userId: string;
  strings: () => VaxoStrings['waitTour'];
  /** The questions flag and suggestions on. */
  enabled: () => boolean;
  /** The assistant may speak outside processing: no recording, strip empty, assistant idle. */
  quiet: () => boolean;
  /** The facts up to a session created at `upTo` (all sessions without it); null when unread. */
  facts: (upTo: number | null) => Promise<WaitFacts | null>;
  budget: { ask: () => Outcome; react: (r: Reaction) => void } | null;
  strip: { show: (t: StripToast) => void; present: (key: string) => boolean };
  act: {
    openScheduleSettings: () => void;
    openInsights: () => void;
    /** Hands the site announcement its gift; false when none is mounted to take it. */
    giveGift: (waitFor: { sessionId: string; clientName: string } | undefined) => boolean;
    loadRecap: (sessionId: string) => Promise<Recap | null>;
    copyRecap: (recap: Recap) => Promise<boolean>;
    recapCopied: (session: ProcessingSession) => void;
    openRecapEditor: (sessionId: string) => void;
    proposeNext: (session: ProcessingSession) => void;
    toast: (t: StripToast) => void;
    track: (event: string, props?: Record<string, unknown>) => void;
  };
}

interface Pending {
  session: ProcessingSession;
  feature: WaitFeature | null;
  /** Counted sessions, for Insights at the fifth analysis. */
  nth: number;
  insightsOn: boolean;
  noteReady: boolean;
  recap: Recap | null;
}

export class WaitTourRunner {
  private readonly pending = new Map<string, Pending>();
  private readonly timers = new Set<unknown>();
  private lastOutside = -Infinity;
  private counts: { at: number; value: WaitFacts } | null = null;
  private reading = false;
  private showing: { answered: boolean } | null = null;
  private stopped = false;

  constructor(private readonly d: WaitTourDeps) {}

  private introduced(): WaitFeature[] {
    return parseWaitTour(this.d.storage.getItem(waitTourKey(this.d.userId)));
  }

  private remember(f: WaitFeature): void {
    const list = this.introduced();
    if (!list.includes(f)) this.d.storage.setItem(waitTourKey(this.d.userId), JSON.stringify([...list, f]));
  }

  private later(fn: () => void, ms: number): void {
    const t = this.d.setTimer(() => {
      this.timers.delete(t);
      if (!this.stopped) fn();
    }, ms);
    this.timers.add(t);
  }

  /** A session went to processing: count it and, for the first three, introduce a feature. */
  async start(session: ProcessingSession): Promise<void> {
    if (this.pending.has(session.sessionId) || !this.d.enabled()) return;
    const entry: Pending = { session, feature: null, nth: 0, insightsOn: false, noteReady: false, recap: null };
    this.pending.set(session.sessionId, entry);
    const f = await this.d.facts(session.startedAt);
    if (!f || this.stopped || this.pending.get(session.sessionId) !== entry) return;
    entry.nth = f.sessions;
    entry.insightsOn = f.insightsOn;
    const feature = processingFeature(f.sessions, { introduced: this.introduced(), ...f });
    if (!feature) return;
    this.later(() => {
      if (this.pending.get(session.sessionId) !== entry || entry.noteReady) return;
      if (this.d.budget && this.d.budget.ask() !== 'granted') return;
      entry.feature = feature;
      this.remember(feature);
      this.show(feature, entry, false);
    }, INTRO_DELAY_MS);
  }

  /** The session's recap, when something else already has it. */
  setRecap(sessionId: string, recap: Recap): void {
    const p = this.pending.get(sessionId);
    if (p) p.recap = recap;
  }

  clear(sessionId: string): void {
    this.pending.delete(sessionId);
  }

  /** The processed session's note is ready: the follow-up of what was introduced. */
  async noteReady(sessionId: string): Promise<void> {
    const p = this.pending.get(sessionId);
    if (!p || p.noteReady) return;
    p.noteReady = true;
    if (p.feature === 'recap') {
      const recap = p.recap ?? (await this.d.act.loadRecap(sessionId).catch(() => null));
      this.pending.delete(sessionId);
      if (!recap || this.stopped) return;
      p.recap = recap;
      this.showRecap(p);
      return;
    }
    this.pending.delete(sessionId);
    if (p.feature === 'schedule') this.d.act.proposeNext(p.session);
    else if (p.nth === INSIGHTS_AT && p.insightsOn && !this.introduced().includes('insights')) {
      if (this.d.budget && this.d.budget.ask() !== 'granted') return;
      this.remember('insights');
      this.show('insights', p, false);
    }
  }

  /** One look outside processing; true while the tour holds the strip. */
  check(): boolean {
    if (this.showing) {
      if (this.d.strip.present(WAIT_TOUR_TOAST_KEY)) return true;
      if (!this.showing.answered) this.d.budget?.react('ignored');
      this.showing = null;
      return false;
    }
    const now = this.d.now();
    if (this.pending.size > 0 || now - this.lastOutside < OUTSIDE_EVERY_MS || !this.d.enabled()) return false;
    this.lastOutside = now;
    if (!this.counts || now - this.counts.at >= COUNTS_EVERY_MS) {
      if (!this.reading) {
        this.reading = true;
        void this.d.facts(null).then((value) => {
          this.reading = false;
          if (value) this.counts = { at: this.d.now(), value };
        });
      }
      return false;
    }
    const f = this.counts.value;
    const feature = outsideFeature(f.finished, { introduced: this.introduced(), ...f });
    if (!feature || !this.d.quiet()) return false;
    if (this.d.budget && this.d.budget.ask() !== 'granted') return false;
    this.remember(feature);
    this.show(feature, null, true);
    return true;
  }

  /** Sign-out: pending introductions and offers are forgotten. */
  reset(): void {
    this.stopped = true;
    for (const t of this.timers) this.d.clearTimer(t);
    this.timers.clear();
    this.pending.clear();
    this.showing = null;
  }

  private answered(card: WaitFeature, action: 'got_it' | 'accept' | 'later', reaction: Reaction): void {
    if (this.showing) this.showing.answered = true;
    this.d.budget?.react(reaction);
    this.d.act.track('vaxo_wait_feature_action', { card, action });
  }

  private laterReply(card: WaitFeature): void {
    this.answered(card, 'later', 'dismissed');
    this.d.act.toast({ message: this.d.strings().laterReply[card] });
  }

  private show(feature: WaitFeature, p: Pending | null, quiet: boolean): void {
    const s = this.d.strings();
    const nth = p ? p.nth : (this.counts?.value.finished ?? 0);
    this.d.act.track('vaxo_wait_feature_shown', { feature, nth, quiet });
    this.showing = { answered: false };
    const base = { key: WAIT_TOUR_TOAST_KEY, news: true, newsKind: 'ask', durationMs: 0 } as const;
    const later = { label: s.later, onClick: () => this.laterReply(feature) };
    let toast: StripToast;
    switch (feature) {
      case 'recap':
        toast = { ...base, message: s.intro.recap, card: s.cards.recap, actions: [{ label: s.gotIt, onClick: () => this.answered('recap', 'got_it', 'engaged') }] };
        break;
      case 'schedule':
        toast = {
          ...base,
          message: quiet ? s.intro.scheduleQuiet : s.intro.schedule,
          card: s.cards.schedule,
          actions: [
            {
              label: s.setUp,
              onClick: () => {
                this.answered('schedule', 'accept', 'engaged');
                this.d.act.openScheduleSettings();
              },
            },
            later,
          ],
        };
        break;
      case 'gift': {
        // The announcement waits for the note only while it is not ready yet.
        const waitFor = () => (p && !p.noteReady ? { sessionId: p.session.sessionId, clientName: p.session.clientName } : undefined);
        toast = {
          ...base,
          message: s.intro.gift,
          card: s.cards.gift,
          actions: [
            {
              label: s.openGift,
              onClick: () => {
                if (this.d.act.giveGift(waitFor())) this.answered('gift', 'accept', 'engaged');
                else this.laterReply('gift');
              },
            },
            later,
          ],
        };
        break;
      }
      case 'insights':
        toast = {
          ...base,
          message: s.intro.insights,
          actions: [
            {
              label: s.openInsights,
              onClick: () => {
                this.answered('insights', 'accept', 'engaged');
                this.d.act.openInsights();
              },
            },
            later,
          ],
        };
        break;
    }
    this.d.strip.show(toast);
  }

  private showRecap(p: Pending): void {
    const s = this.d.strings();
    const recap = p.recap!;
    this.showing = { answered: false };
    this.d.strip.show({
      key: WAIT_TOUR_TOAST_KEY,
      news: true,
      newsKind: 'ask',
      durationMs: 0,
      message: s.recapReady(p.session.clientName),
      card: { title: s.cards.recap.title, lines: recap.lines },
      actions: [
        { label: s.copyRecap, onClick: () => void this.copy(p.session, recap) },
        {
          label: s.openEditor,
          onClick: () => {
            this.answered('recap', 'accept', 'engaged');
            this.d.act.openRecapEditor(p.session.sessionId);
          },
        },
        { label: s.notNow, onClick: () => this.laterReply('recap') },
      ],
    });
  }

  private async copy(session: ProcessingSession, recap: Recap): Promise<void> {
    this.answered('recap', 'accept', 'engaged');
    const s = this.d.strings();
    const ok = await this.d.act.copyRecap(recap).catch(() => false);
    if (ok) this.d.act.recapCopied(session);
    this.d.act.toast(ok ? { color: 'positive', message: s.copied } : { color: 'critical', message: s.copyFailed });
  }
}
