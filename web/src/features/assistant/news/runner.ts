// The news effect of the main window's dock: on its own ticks it asks the plan what to say, asks
// the attention budget, shows one news toast in the strip and remembers how the user reacted.
import type { ItemTry, LocalEntry, ReleaseNotes } from '@/features/whatsNew';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import type { Outcome, Reaction } from '../strip/attention';
import type { StripToast } from '../strip/queue';
import { markTried, noteFirstSeen, readNewsMemory, snooze, writeNewsMemory, type NewsMemory } from './memory';
import { leftReaction, newsStep, nextTick, SEEN_MS, type NewsStep, type NewsWorld } from './plan';
import { announceable, pickTour, type Candidate, type TourWorld } from './tour';

export const NEWS_TOAST_KEY = 'vaxo:news';
export const AUTOSTART_TIP_KEY = 'vantor:vaxo-autostart-tip-dismissed';

type Live = Omit<NewsWorld, 'now' | 'launchedAt' | 'announced' | 'updateShownFor' | 'updatedTo' | 'updateReady'> & Omit<TourWorld, 'now'>;

export interface NewsRunnerDeps {
  now: () => number;
  launchedAt: number;
  runningVersion: string;
  setTimer: (fn: () => void, ms: number) => unknown;
  clearTimer: (t: unknown) => void;
  storage: Pick<Storage, 'getItem' | 'setItem'>;
  strings: () => VaxoStrings['news'];
  live: () => Live;
  updateReady: () => string | null;
  /** The running version while its notes were not offered yet. */
  updatedTo: () => string | null;
  loadNotes: () => Promise<ReleaseNotes | null>;
  entries: (notes: ReleaseNotes) => LocalEntry[];
  budget: { ask: (variant?: string) => Outcome; react: (r: Reaction) => void } | null;
  strip: { show: (t: StripToast) => void; hide: (key: string) => void; present: (key: string) => boolean; visible: (key: string) => boolean };
  act: {
    restart: () => void;
    deferUpdate: () => void;
    openNotes: () => void;
    notesDone: () => void;
    enableAutostart: () => Promise<boolean>;
    tryItem: (t: ItemTry) => void;
    toast: (t: StripToast) => void;
    track: (event: string, props?: Record<string, unknown>) => void;
  };
}

interface Showing {
  step: NonNullable<NewsStep>;
  ids: string[];
  visibleMs: number;
  lastAt: number;
  answered: boolean;
}

export class NewsRunner {
  private timer: unknown = null;
  private announced = false;
  private showing: Showing | null = null;
  private notes: ReleaseNotes | null | undefined = undefined;
  private loading = false;
  private stopped = false;

  constructor(private readonly d: NewsRunnerDeps) {}

  start(): void {
    this.stopped = false;
    this.schedule(0);
  }

  /** Stops ticking and takes its toast away; nothing is remembered for a toast the user never answered. */
  stop(): void {
    this.stopped = true;
    if (this.timer !== null) this.d.clearTimer(this.timer);
    this.timer = null;
    if (this.showing) this.d.strip.hide(NEWS_TOAST_KEY);
    this.showing = null;
  }

  private schedule(ms: number): void {
    if (this.stopped) return;
    this.timer = this.d.setTimer(() => {
      this.timer = null;
      this.tick();
    }, ms);
  }

  private memory(): NewsMemory {
    return readNewsMemory(this.d.storage);
  }

  private save(m: NewsMemory): void {
    writeNewsMemory(this.d.storage, m);
  }

  private world(m: NewsMemory, now: number): NewsWorld {
    const live = this.d.live();
    return {
      ...live,
      now,
      launchedAt: this.d.launchedAt,
      announced: this.announced,
      updateReady: this.d.updateReady(),
      updateShownFor: m.updateShownFor,
      updatedTo: this.d.updatedTo(),
      autostartTip: { ...live.autostartTip, dismissed: live.autostartTip.dismissed || this.d.storage.getItem(AUTOSTART_TIP_KEY) === '1' },
    };
  }

  /** The notes are read once, in the background; the tour waits for them. */
  private tourCandidates(now: number): Candidate[] {
    if (this.notes === undefined) {
      if (!this.loading) {
        this.loading = true;
        void this.d.loadNotes().then((n) => {
          this.notes = n;
          this.loading = false;
        });
      }
      return [];
    }
    if (!this.notes) return [];
    const live = this.d.live();
    return announceable(this.d.entries(this.notes), this.d.runningVersion, { ...live, now });
  }

  tick(): void {
    const now = this.d.now();
    if (this.showing) this.follow(now);
    let m = this.memory();
    if (!this.showing) {
      const w = this.world(m, now);
      const step = newsStep(w, () => {
        const cands = this.tourCandidates(now);
        m = noteFirstSeen(
          m,
          cands.filter((c) => c.item.flag).map((c) => c.item.id),
          now,
        );
        this.save(m);
        return pickTour(cands, m, now);
      });
      if (step) this.offer(step, m, now);
    }
    const next = nextTick(this.world(this.memory(), now), this.showing !== null);
    if (next !== null) this.schedule(next);
  }

  /** Sums the toast's visible time; once it went away unanswered, its "gone" rule runs. */
  private follow(now: number): void {
    const s = this.showing!;
    if (this.d.strip.visible(NEWS_TOAST_KEY)) s.visibleMs += now - s.lastAt;
    s.lastAt = now;
    if (this.d.strip.present(NEWS_TOAST_KEY)) return;
    this.showing = null;
    if (s.answered) return;
    const seen = s.visibleMs >= SEEN_MS;
    this.d.budget?.react(leftReaction(s.visibleMs));
    if (s.step.kind === 'update') this.d.act.deferUpdate();
    else if (s.step.kind === 'updated' && seen) this.d.act.notesDone();
    else if (s.step.kind === 'tour' && seen) this.snoozeTour(s.ids, now);
  }

  private offer(step: NonNullable<NewsStep>, m: NewsMemory, now: number): void {
    const variant = step.kind === 'updated' ? 'updated' : undefined;
    if (this.d.budget && this.d.budget.ask(variant) !== 'granted') return;
    const ids = step.kind === 'tour' ? (step.pick.kind === 'pages' ? step.pick.items.map((c) => c.item.id) : [step.pick.item.item.id]) : [];
    this.showing = { step, ids, visibleMs: 0, lastAt: now, answered: false };
    if (step.kind === 'update') this.save({ ...m, updateShownFor: step.version });
    else this.announced = true;
    this.d.strip.show(this.toastFor(step, 0));
  }

  private answer(r: Exclude<Reaction, 'unseen'>, then: () => void): void {
    if (this.showing) this.showing.answered = true;
    this.d.budget?.react(r);
    then();
  }

  private snoozeTour(ids: string[], now: number): void {
    const r = snooze(this.memory(), ids, now);
    this.save(r.memory);
    if (r.turnedOff) {
      const s = this.d.strings();
      this.d.act.toast({ key: 'vaxo:news-off', title: s.off, message: s.offText });
    }
  }

  private toastFor(step: NonNullable<NewsStep>, page: number): StripToast {
    const s = this.d.strings();
    const base = { key: NEWS_TOAST_KEY, news: true, durationMs: 0 } as const;
    switch (step.kind) {
      case 'update':
        return {
          ...base,
          newsKind: 'update',
          title: s.updateReady(step.version),
          message: s.updateReadyText,
          actions: [
            { label: s.restart, onClick: () => this.answer('engaged', () => this.d.act.restart()) },
            { label: s.later, onClick: () => this.answer('dismissed', () => this.d.act.deferUpdate()) },
          ],
        };
      case 'updated':
        return {
          ...base,
          newsKind: 'updated',
          color: 'positive',
          title: s.updated(step.version),
          message: s.updatedText,
          actions: [
            { label: s.learnMore, onClick: () => this.answer('engaged', () => this.d.act.openNotes()) },
            { label: s.later, onClick: () => this.answer('dismissed', () => this.d.act.notesDone()) },
          ],
        };
      case 'autostart':
        return {
          ...base,
          title: s.autostart,
          message: s.autostartText,
          actions: [
            { label: s.turnOn, onClick: () => this.answer('engaged', () => void this.turnOnAutostart()) },
            { label: s.later, onClick: () => this.answer('dismissed', () => {}) },
          ],
        };
      case 'tour': {
        const items = step.pick.kind === 'pages' ? step.pick.items : [step.pick.item];
        const c = items[Math.min(page, items.length - 1)];
        const ids = items.map((x) => x.item.id);
        const actions = [
          { label: s.tryIt, onClick: () => this.answer('engaged', () => this.tryIt(c)) },
          { label: s.later, onClick: () => this.answer('dismissed', () => this.snoozeTour(ids, this.d.now())) },
        ];
        if (items.length > 1) {
          const nextPage = (page + 1) % items.length;
          actions.push({ label: s.page(page + 1, items.length), onClick: () => this.d.strip.show(this.toastFor(step, nextPage)) });
        }
        return { ...base, title: c.item.announce?.title ?? c.item.title, message: c.item.announce?.text ?? c.item.why ?? '', actions };
      }
    }
  }

  private tryIt(c: Candidate): void {
    this.save(markTried(this.memory(), c.item.id));
    if (c.item.try) this.d.act.tryItem(c.item.try);
  }

  private async turnOnAutostart(): Promise<void> {
    const ok = await this.d.act.enableAutostart();
    if (!ok) return;
    this.d.storage.setItem(AUTOSTART_TIP_KEY, '1');
    this.d.act.toast({ color: 'positive', message: this.d.strings().autostartOn });
    this.d.act.track('autostart_toggled', { enabled: true, surface: 'nudge' });
  }
}
