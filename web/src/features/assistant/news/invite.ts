// The messenger invite: once the profile is a day old and no link exists, the assistant offers
// (at most every 30 days, through the attention budget) to connect the product's Telegram bot.
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import type { Outcome, Reaction } from '../strip/attention';
import type { StripToast } from '../strip/queue';

const DAY = 86_400_000;
export const PROFILE_AGE_MS = DAY;
export const OFFER_GAP_MS = 30 * DAY;
/** The profile and the link are read at most this often. */
export const FACTS_EVERY_MS = 30 * 60_000;
export const INVITE_TOAST_KEY = 'vaxo:telegram-invite';

export const inviteKey = (userId: string) => `vantor:vaxo-telegram-invite:${userId}`;

export interface InviteMemory {
  lastOfferAt: number | null;
  done: boolean;
}

export function parseInvite(raw: string | null): InviteMemory {
  const m: InviteMemory = { lastOfferAt: null, done: false };
  if (!raw) return m;
  try {
    const doc: unknown = JSON.parse(raw);
    if (typeof doc !== 'object' || doc === null) return m;
    const o = doc as Record<string, unknown>;
    if (typeof o.lastOfferAt === 'number' && Number.isFinite(o.lastOfferAt) && o.lastOfferAt >= 0) m.lastOfferAt = o.lastOfferAt;
    m.done = o.done === true;
  } catch {
    // An unreadable memory counts as no offer made.
  }
  return m;
}

export interface InviteFacts {
  /** When the profile was created; null when unknown. */
  profileCreatedAt: number | null;
  linked: boolean;
}

/** Whether the invite is due now (the flag and the bot are checked by the caller). */
export function inviteDue(m: InviteMemory, f: InviteFacts, now: number): boolean {
  if (m.done || f.linked || f.profileCreatedAt === null) return false;
  if (now - f.profileCreatedAt <= PROFILE_AGE_MS) return false;
  return m.lastOfferAt === null || now - m.lastOfferAt > OFFER_GAP_MS;
}

export interface InviteDeps {
  now: () => number;
  storage: Pick<Storage, 'getItem' | 'setItem'>;
  userId: string;
  strings: () => VaxoStrings['invite'];
  /** The flag "vantor-telegram-bot" and a configured bot. */
  available: () => boolean;
  /** The assistant may speak: suggestions on, no recording, strip empty, assistant idle. */
  quiet: () => boolean;
  facts: () => Promise<InviteFacts | null>;
  budget: { ask: () => Outcome; react: (r: Reaction) => void } | null;
  strip: { show: (t: StripToast) => void; present: (key: string) => boolean };
  /** A link code, then the bot opened with it; false when either failed. */
  connect: () => Promise<boolean>;
  toast: (t: StripToast) => void;
  track: (event: string, props?: Record<string, unknown>) => void;
}

export class MessengerInvite {
  private facts: { at: number; value: InviteFacts } | null = null;
  private reading = false;
  private showing: { answered: boolean } | null = null;

  constructor(private readonly d: InviteDeps) {}

  private memory(): InviteMemory {
    return parseInvite(this.d.storage.getItem(inviteKey(this.d.userId)));
  }

  private save(m: InviteMemory): void {
    this.d.storage.setItem(inviteKey(this.d.userId), JSON.stringify(m));
  }

  /** One look; true while the invite has the strip (the questions after it wait their turn). */
  check(): boolean {
    if (this.showing) {
      if (this.d.strip.present(INVITE_TOAST_KEY)) return true;
      // Gone on its own: its life ran out while it was on screen.
      if (!this.showing.answered) this.d.budget?.react('ignored');
      this.showing = null;
      return false;
    }
    if (!this.d.available()) return false;
    const now = this.d.now();
    const m = this.memory();
    if (m.done || (m.lastOfferAt !== null && now - m.lastOfferAt <= OFFER_GAP_MS)) return false;
    if (!this.facts || now - this.facts.at >= FACTS_EVERY_MS) {
      if (!this.reading) {
        this.reading = true;
        void this.d.facts().then((value) => {
          this.reading = false;
          // A failed read tries again at the next interval, not on every look.
          this.facts = { at: this.d.now(), value: value ?? { profileCreatedAt: null, linked: false } };
        });
      }
      return false;
    }
    if (!inviteDue(m, this.facts.value, now) || !this.d.quiet()) return false;
    if (this.d.budget && this.d.budget.ask() !== 'granted') return false;
    this.save({ ...m, lastOfferAt: now });
    this.showing = { answered: false };
    const s = this.d.strings();
    this.d.strip.show({
      key: INVITE_TOAST_KEY,
      news: true,
      newsKind: 'ask',
      message: s.text,
      actions: [
        { label: s.connect, onClick: () => void this.answer(true) },
        { label: s.later, onClick: () => void this.answer(false) },
      ],
    });
    return true;
  }

  private async answer(connect: boolean): Promise<void> {
    if (this.showing) this.showing.answered = true;
    this.d.budget?.react(connect ? 'engaged' : 'dismissed');
    const s = this.d.strings();
    if (!connect) {
      this.d.toast({ message: s.laterReply });
      return;
    }
    const ok = await this.d.connect();
    if (ok) this.save({ ...this.memory(), done: true });
    this.d.toast(ok ? { color: 'positive', message: s.opened } : { color: 'warning', message: s.failed });
  }
}
