import { afterEach, describe, expect, it, vi } from 'vitest';
import { NUDGE_EVERY_MS, NudgeMachine, type Appointment, type Nudge, type NudgeDeps } from '@/features/assistant/strip/nudge';
import type { Outcome } from '@/features/assistant/strip/attention';

const NOW = new Date(2026, 2, 10, 14, 0).getTime();
const MIN = 60_000;

function setup(list: Appointment[], budget: Outcome | null = null) {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
  let nudge: Nudge | null = null;
  let suggestions = true;
  const store = new Map<string, string>();
  const log: string[] = [];
  const reactions: string[] = [];
  const deps: NudgeDeps = {
    now: () => Date.now(),
    appointments: () => list,
    assistant: {
      hidden: () => false,
      open: () => false,
      suggestionsOn: () => suggestions,
      setSuggestions: (on) => void (suggestions = on),
      nudge: () => nudge,
      setNudge: (n) => void (nudge = n),
    },
    budget: budget ? { ask: () => budget, react: (r) => void reactions.push(r) } : null,
    track: (e) => void log.push(e),
    toast: (t) => void log.push(`toast:${t}`),
    prepare: (id, name) => void log.push(`prepare:${id}:${name}`),
    formatTime: (t) => new Date(t).toTimeString().slice(0, 5),
    storage: { get: (k) => store.get(k) ?? null, set: (k, v) => void store.set(k, v) },
  };
  const machine = new NudgeMachine(deps);
  machine.start();
  return { machine, log, reactions, nudge: () => nudge, suggestions: () => suggestions, store };
}

const appt = (id: string, inMin: number, over: Partial<Appointment> = {}): Appointment => ({ instanceId: id, clientId: `c-${id}`, clientName: `Client ${id}`, start: NOW + inMin * MIN + MIN, declined: false, ...over });

afterEach(() => vi.useRealTimers());

describe('pre-session nudge', () => {
  it('offers the first session within the hour once, on the minute', () => {
    const h = setup([appt('b', 50), appt('a', 30), appt('x', 10, { clientId: null }), appt('d', 5, { declined: true })]);
    expect(h.nudge()).toBeNull();
    vi.advanceTimersByTime(NUDGE_EVERY_MS);
    expect(h.nudge()).toMatchObject({ key: 'a', clientId: 'c-a', clientName: 'Client a', time: '14:31' });
    h.machine.accept();
    expect(h.log).toEqual(['vaxo_nudge_shown', 'vaxo_nudge_accepted', 'prepare:c-a:Client a']);
    vi.advanceTimersByTime(NUDGE_EVERY_MS);
    expect(h.nudge()).toBeNull(); // the first session was nudged already; later ones wait for it to begin
    vi.advanceTimersByTime(30 * MIN);
    expect(h.nudge()?.key).toBe('b');
    h.machine.stop();
  });

  it('says nothing about a session more than an hour away', () => {
    const h = setup([appt('far', 61)]);
    vi.advanceTimersByTime(NUDGE_EVERY_MS);
    expect(h.nudge()).toBeNull();
    h.machine.stop();
  });

  it('three dismissals in a row without the budget turn suggestions off', () => {
    const h = setup([appt('a', 5), appt('b', 15), appt('c', 25), appt('d', 35)]);
    for (const key of ['a', 'b', 'c']) {
      vi.advanceTimersByTime(10 * MIN);
      expect(h.nudge()?.key).toBe(key);
      h.machine.dismiss();
    }
    expect(h.suggestions()).toBe(false);
    expect(h.log.filter((l) => l.startsWith('toast'))).toEqual(['toast:nextReminder', 'toast:nextReminder', 'toast:suggestionsOff']);
    vi.advanceTimersByTime(10 * MIN);
    expect(h.nudge()).toBeNull();
    h.machine.stop();
  });

  it('an accepted nudge starts the dismissal count over', () => {
    const h = setup([appt('a', 5), appt('b', 15), appt('c', 25), appt('d', 35)]);
    const step = (act: 'dismiss' | 'accept') => {
      vi.advanceTimersByTime(10 * MIN);
      expect(h.nudge()).not.toBeNull();
      h.machine[act]();
    };
    step('dismiss');
    step('dismiss');
    step('accept');
    step('dismiss');
    expect(h.suggestions()).toBe(true);
    h.machine.stop();
  });

  it.each<[Outcome, Nudge['key'] | null, boolean]>([
    ['granted', 'a', true],
    ['deferred', null, false],
    ['dropped', null, true],
  ])('with the budget: %s', (outcome, shown, remembered) => {
    const h = setup([appt('a', 20)], outcome);
    vi.advanceTimersByTime(NUDGE_EVERY_MS);
    expect(h.nudge()?.key ?? null).toBe(shown);
    expect((h.store.get('vantor:vaxo-nudged') ?? '').includes('"a"')).toBe(remembered);
    h.machine.stop();
  });

  it('with the budget, an unanswered nudge whose session began is removed as ignored', () => {
    const h = setup([appt('a', 1)], 'granted');
    vi.advanceTimersByTime(NUDGE_EVERY_MS);
    expect(h.nudge()?.key).toBe('a');
    vi.advanceTimersByTime(2 * NUDGE_EVERY_MS);
    expect(h.nudge()).toBeNull();
    expect(h.reactions).toEqual(['ignored']);
    h.machine.stop();
  });

  it('leaves no timer once stopped', () => {
    const h = setup([]);
    expect(vi.getTimerCount()).toBe(1);
    h.machine.stop();
    expect(vi.getTimerCount()).toBe(0);
  });
});
