// The dock's one-line strip: toasts queue by priority, merge, wait out recordings and sound a cue.
// Time is passed in, so the host owns the one timer (set to the next end time).
import type { Toast } from '@/lib/toast';
import type { CueName } from './sounds';

export type ToastKind = 'news' | 'pause' | 'load' | 'undo' | 'err' | 'warn' | 'pos' | 'ok' | 'info';
export type Body = 'green' | 'red' | 'orange' | null;

export interface ToastView {
  kind: ToastKind;
  waits: boolean;
  destructive: boolean;
  body: Body;
  /** ms; null = until dismissed. */
  life: number | null;
  title: string;
  text: string;
  priority: number;
}

/** A small card under a message: a title and a few lines. */
export interface StripCard {
  title: string;
  lines: readonly string[];
}

export type StripToast = Toast & { link?: string; destructive?: boolean; rank?: number; newsKind?: 'update' | 'updated' | 'feature' | 'ask'; card?: StripCard };

const BASE_LIFE: Partial<Record<ToastKind, number>> = { pos: 4_000, info: 6_000, warn: 9_000, err: 10_000, pause: 9_000 };

function splitMessage(t: StripToast): { title: string; text: string } {
  if (t.title) return { title: t.title, text: t.message ?? '' };
  const message = t.message ?? '';
  const end = /[.!?…](\s+)/g;
  for (let m = end.exec(message); m; m = end.exec(message)) {
    const head = message.slice(0, m.index + 1);
    // A lone letter before the period is an initial ("Anna K. archived"), not the end of a sentence.
    if (/(^|\s)\p{L}\.$/u.test(head)) continue;
    return { title: head.replace(/\.$/, ''), text: message.slice(m.index + 1 + m[1].length) };
  }
  return { title: message.replace(/\.$/, ''), text: '' };
}

export function toastView(t: StripToast): ToastView {
  const actions = t.actions?.length ?? 0;
  const color = t.color ?? 'neutral';
  const news = t.news ? (t.newsKind ?? 'feature') : null;
  let kind: ToastKind;
  if (news) kind = 'news';
  else if (t.glyph === 'pause') kind = 'pause';
  else if (t.icon === 'loader' || t.progress !== undefined) kind = 'load';
  else if (['undo', 'archive', 'trash'].includes(t.icon ?? '') && actions && color !== 'critical' && color !== 'warning') kind = 'undo';
  else if (color === 'critical') kind = 'err';
  else if (color === 'warning') kind = 'warn';
  else if (color === 'positive') kind = actions || t.title || t.link ? 'pos' : 'ok';
  else kind = 'info';
  const waits = t.required ?? (t.durationMs === 0 && actions > 0);
  const destructive = t.destructive ?? t.icon === 'trash';
  let body: Body = null;
  if (news) body = news === 'updated' ? 'green' : null;
  else if (kind === 'ok' || kind === 'pos') body = 'green';
  else if (waits) body = 'orange';
  else if (kind === 'err' || destructive) body = 'red';
  else if (kind === 'warn' || kind === 'pause') body = 'orange';
  let life: number | null;
  if (news) life = t.durationMs === 0 ? null : (t.durationMs ?? (news === 'ask' ? 20_000 : 12_000));
  else if (kind === 'load' || waits || t.durationMs === 0) life = null;
  else if (kind === 'undo') life = Math.max(1_000, (t.durationMs ?? 6_000) - 300);
  else if (kind === 'ok') life = 2_300;
  else {
    const base = BASE_LIFE[kind] ?? 6_000;
    life = actions && t.durationMs ? Math.max(base, t.durationMs) : base;
  }
  let priority: number;
  if (t.rank !== undefined) priority = t.rank;
  else if (news) priority = news === 'update' ? 10 : news === 'ask' ? 12 : 11;
  else if (waits && color !== 'positive') priority = 3;
  else if (life !== null) priority = 2.5;
  else if (kind === 'load' || waits) priority = 5;
  else priority = 8;
  return { kind, waits, destructive, body, life, priority, ...splitMessage(t) };
}

export interface Entry {
  slot: string;
  toast: StripToast;
  view: ToastView;
  seq: number;
  shownAt: number;
  lifeLeft: number | null;
  runFrom: number | null;
  count: number;
  names: string[];
  aliases: string[];
}

const CUE_OF: Record<string, CueName> = { green: 'vaxo.green', red: 'vaxo.red', orange: 'vaxo.orange' };

export class StripQueue {
  entries: Entry[] = [];
  held: string[] = [];
  private seq = 0;
  private recording = false;
  private hover = false;
  private cursor: string | null = null;
  private keyless = 0;

  private sorted(): Entry[] {
    return [...this.entries].sort((a, b) => a.view.priority - b.view.priority || b.seq - a.seq);
  }

  current(): Entry | null {
    return this.entries.find((e) => e.slot === this.cursor) ?? this.sorted()[0] ?? null;
  }

  /** Stops the running life of every entry, then runs the current one's (undo toasts always run). */
  private sync(t: number): void {
    for (const e of this.entries) {
      if (e.runFrom !== null && e.lifeLeft !== null) e.lifeLeft -= t - e.runFrom;
      e.runFrom = null;
    }
    const cur = this.current();
    for (const e of this.entries) if (e.lifeLeft !== null && (e.view.kind === 'undo' || (e === cur && !this.hover))) e.runFrom = t;
  }

  /** When the next entry ends (the host's timer adds 5 ms); null when none runs. */
  nextEnd(): number | null {
    const ends = this.entries.filter((e) => e.runFrom !== null && e.lifeLeft !== null).map((e) => e.runFrom! + e.lifeLeft!);
    return ends.length ? Math.min(...ends) : null;
  }

  expire(t: number): void {
    this.sync(t);
    this.entries = this.entries.filter((e) => e.lifeLeft === null || e.lifeLeft > 0);
    this.sync(t);
  }

  /** Adds a toast; resolves to the cue to sound, or null. */
  add(toast: StripToast, t: number): CueName | null {
    this.sync(t);
    const view = toastView(toast);
    if (this.recording && ['ok', 'pos', 'info'].includes(view.kind) && !view.waits && !toast.link && !toast.actions?.length) {
      const title = view.title;
      if (title && !this.held.includes(title)) this.held.push(title);
      if (toast.key) this.entries = this.entries.filter((e) => e.slot !== toast.key);
      this.sync(t);
      return null;
    }
    let sound = true;
    const fresh = (slot: string): Entry => ({ slot, toast, view, seq: ++this.seq, shownAt: t, lifeLeft: view.life, runFrom: null, count: 1, names: [], aliases: [] });
    const same = toast.key ? this.entries.find((e) => e.slot === toast.key || e.aliases.includes(toast.key!)) : undefined;
    const twin = !toast.key
      ? this.entries.find((e) => e.slot.startsWith('keyless:') && e.toast.color === toast.color && e.toast.title === toast.title && e.toast.message === toast.message)
      : undefined;
    const group = toast.merge ? this.entries.find((e) => e.toast.merge?.group === toast.merge!.group) : undefined;
    if (same) {
      const unchanged = same.toast.title === toast.title && same.toast.message === toast.message && same.toast.color === toast.color && same.toast.icon === toast.icon;
      Object.assign(same, { toast, view });
      if (!unchanged) Object.assign(same, { lifeLeft: view.life, shownAt: t });
      sound = !unchanged;
    } else if (twin) {
      Object.assign(twin, { count: twin.count + 1, lifeLeft: view.life, seq: ++this.seq, shownAt: t });
      this.cursor = null;
    } else if (group && toast.merge) {
      const names = group.names.includes(toast.merge.name) ? group.names : [...group.names, toast.merge.name];
      const sum = toast.merge.summary(names);
      const merged: StripToast = { ...group.toast, title: sum.title, message: sum.message, glyph: 'check', actions: toast.merge.action ? [toast.merge.action] : group.toast.actions };
      Object.assign(group, { names, toast: merged, view: toastView(merged), lifeLeft: toastView(merged).life, shownAt: t });
      if (toast.key) group.aliases.push(toast.key);
    } else {
      const e = fresh(toast.key ?? `keyless:${++this.keyless}`);
      if (toast.merge) e.names = [toast.merge.name];
      this.entries.push(e);
    }
    this.sync(t);
    if (!sound || view.kind === 'load' || view.kind === 'news') return null;
    return CUE_OF[view.body ?? ''] ?? 'vaxo.blue';
  }

  hide(slot: string, t: number): void {
    this.entries = this.entries.filter((e) => e.slot !== slot && !e.aliases.includes(slot));
    if (this.cursor === slot) this.cursor = null;
    this.sync(t);
  }

  dismiss(slot: string, t: number): void {
    const e = this.entries.find((x) => x.slot === slot);
    this.hide(slot, t);
    e?.toast.onDismiss?.();
  }

  runAction(slot: string, index: number, t: number): void {
    const e = this.entries.find((x) => x.slot === slot);
    const action = e?.toast.actions?.[index];
    if (!e || !action) return;
    this.hide(slot, t);
    action.onClick();
  }

  /** Moves the cursor to the next entry in priority order; past the last one, back to none. */
  page(t: number): void {
    const list = this.sorted();
    const at = list.findIndex((e) => e.slot === this.current()?.slot);
    this.cursor = at + 1 < list.length ? list[at + 1].slot : null;
    this.sync(t);
  }

  setHover(on: boolean, t: number): void {
    this.hover = on;
    this.sync(t);
  }

  /** Ending a recording reports the held toasts in one. */
  setRecording(on: boolean, t: number, heading: string): CueName | null {
    this.recording = on;
    if (on || !this.held.length) return null;
    const message = this.held.join(' · ');
    this.held = [];
    return this.add({ key: 'vaxo:held', title: heading, message }, t);
  }

  /** Empties the queue; what was queued (news left out) keeps its remaining life, at least 1 s. */
  drain(t: number): StripToast[] {
    this.sync(t);
    const out = this.sorted()
      .filter((e) => e.view.kind !== 'news')
      .map((e) => (e.lifeLeft === null ? e.toast : { ...e.toast, durationMs: Math.max(1_000, e.lifeLeft) }));
    this.reset();
    return out;
  }

  reset(): void {
    this.entries = [];
    this.held = [];
    this.cursor = null;
  }
}
