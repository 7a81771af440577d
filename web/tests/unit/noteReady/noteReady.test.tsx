import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { registerAssistantToasts, registerToastHost, resetToastsForTests, type Toast } from '@/lib/toast';
import {
  ANCHORS_KEY,
  NOTIFIED_KEY,
  isEnabled,
  listenForClicks,
  markNotified,
  notifySystem,
  NUDGE_DISMISSALS_KEY,
  resetNoteReadyGroupForTests,
  setEnabled,
  setWaitAnchor,
  shortName,
  showNoteReadyToast,
  takeEntry,
  takeOpenedViaNotification,
  takeWaitAnchor,
  wasNotified,
} from '@/features/noteReady/lib/noteReady';
import { ClientPickerDialog } from '@/features/noteReady/components/ClientPickerDialog';
import { fakeDesktop, flush, noDesktop } from '../helpers';

const texts = getStrings('en').main.settings.preferences.general.noteReady;
const ref = { sessionId: 's1', telemetrySessionId: 't1' };

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetToastsForTests();
  resetNoteReadyGroupForTests();
});
afterEach(() => {
  cleanup();
  noDesktop();
});

function toasts(): Toast[] {
  const shown: Toast[] = [];
  registerToastHost({ show: (t) => shown.push(t), hide: () => undefined });
  return shown;
}

describe('announced sessions', () => {
  it('keeps only the newest 500 ids: an older session can be announced again', () => {
    for (let i = 0; i < 600; i += 6) markNotified(Array.from({ length: 6 }, (_, k) => `id${i + k}`));
    const stored = JSON.parse(localStorage.getItem(NOTIFIED_KEY)!);
    expect(stored).toHaveLength(500);
    expect(stored[0]).toBe('id100');
    expect(wasNotified('id99')).toBe(false);
    expect(wasNotified('id599')).toBe(true);
  });

  it('a malformed list counts as empty', () => {
    localStorage.setItem(NOTIFIED_KEY, '{"x":1}');
    expect(wasNotified('x')).toBe(false);
    markNotified(['a']);
    expect(JSON.parse(localStorage.getItem(NOTIFIED_KEY)!)).toEqual(['a']);
  });

  it('alerts switched off: no notification, no toast, nothing stored', async () => {
    setEnabled(false);
    expect(isEnabled()).toBe(false);
    const { control } = fakeDesktop({ commands: { 'plugin:notification|is_permission_granted': true, 'plugin:notification|notify': null } });
    const shown = toasts();
    expect(await notifySystem(ref, texts)).toBe(false);
    expect(showNoteReadyToast(ref, () => undefined, texts)).toBe(false);
    expect(shown).toHaveLength(0);
    expect(control.calls.map((c) => c.cmd)).toEqual([]);
    expect(localStorage.getItem(NOTIFIED_KEY)).toBeNull();
  });
});

describe('system notification', () => {
  it('told once, with its texts and extra data, only with permission', async () => {
    const { control } = fakeDesktop({ commands: { 'plugin:notification|is_permission_granted': false, 'plugin:notification|notify': null } });
    expect(await notifySystem(ref, texts)).toBe(false);
    expect(wasNotified('s1')).toBe(false);
    control.setCommand('plugin:notification|is_permission_granted', true);
    expect(await notifySystem(ref, texts)).toBe(true);
    expect(await notifySystem(ref, texts)).toBe(false);
    const notes = control.calls.filter((c) => c.cmd === 'plugin:notification|notify');
    expect(notes).toHaveLength(1);
    expect(texts.notificationBody.replace(/\s/g, ' ')).toBe('Your draft is ready to review.');
    expect(notes[0].args).toEqual({ title: texts.notificationTitle, body: texts.notificationBody, extra: { sessionId: 's1', telemetrySessionId: 't1' } });
  });

  it('a click on a note alert reveals the main window, then opens the note; a recap extra opens the recap', async () => {
    const { control } = fakeDesktop({ commands: { reveal_main_window: null, 'plugin:notification|register_listener': null } });
    const opened: string[] = [];
    const stop = listenForClicks((id, kind) => opened.push(`${id}:${kind}`));
    await flush();
    control.programEmit('notification://action-performed', { extra: { sessionId: 's1', telemetrySessionId: 't1' } });
    control.programEmit('notification://action-performed', { extra: { sessionId: 's2', recap: 'client' } });
    control.programEmit('notification://action-performed', { extra: {} });
    await vi.waitFor(() => expect(opened).toEqual(['s1:note', 's2:recap']));
    expect(control.calls.filter((c) => c.cmd === 'reveal_main_window')).toHaveLength(2);
    expect(takeOpenedViaNotification('s1')).toBe(true);
    expect(takeOpenedViaNotification('s1')).toBe(false);
    expect(takeOpenedViaNotification('s2')).toBe(false);
    expect(takeEntry('s1')).toEqual({ entry: 'notification', follows: false });
    expect(takeEntry('s1')).toEqual({ entry: 'direct', follows: false });
    stop();
  });
});

describe('toast', () => {
  it('a simple toast for 12 s whose Open records the way in and opens the session', () => {
    const shown = toasts();
    const opened: string[] = [];
    expect(showNoteReadyToast(ref, (id) => opened.push(id), texts)).toBe(true);
    expect(showNoteReadyToast(ref, (id) => opened.push(id), texts)).toBe(false);
    expect(shown).toHaveLength(1);
    expect(texts.toastTitle.replace(/\s/g, ' ')).toBe('Summary is ready');
    expect(shown[0]).toMatchObject({ title: texts.toastTitle, durationMs: 12_000, color: 'positive' });
    shown[0].actions![0].onClick();
    expect(opened).toEqual(['s1']);
    expect(takeEntry('s1')).toEqual({ entry: 'ready_strip', follows: false });
    expect(takeOpenedViaNotification('s1')).toBe(true);
  });

  it.each([
    ['Anna Maria Petrova', 'Anna P.'],
    ['Anna', 'Anna'],
    ['  Ёлка   Щукина ', 'Ёлка Щ.'],
  ])('short name of %j', (name, short) => expect(shortName(name)).toBe(short));
});

const plain = (s?: string) => (s ?? '').replace(/\s/g, ' ');

/** A strip that folds toasts of one merge group into one entry, as the assistant's strip does. */
function assistantStrip() {
  const entries: Array<{ key: string; toast: Toast; names: string[]; group?: string }> = [];
  registerAssistantToasts({
    active: () => true,
    show: (t) => {
      const same = entries.find((e) => e.key === t.key);
      if (same) {
        Object.assign(same, { toast: t, names: [], group: undefined });
        return;
      }
      const joined = t.merge && entries.find((e) => e.group === t.merge!.group);
      if (joined && t.merge) {
        if (!joined.names.includes(t.merge.name)) joined.names.push(t.merge.name);
        const sum = t.merge.summary(joined.names);
        joined.toast = { ...joined.toast, ...sum, glyph: 'check', actions: t.merge.action ? [t.merge.action] : joined.toast.actions };
        return;
      }
      entries.push({ key: t.key!, toast: t, names: t.merge ? [t.merge.name] : [], group: t.merge?.group });
    },
    hide: (key) => {
      const i = entries.findIndex((e) => e.key === key);
      if (i >= 0) entries.splice(i, 1);
    },
  });
  return entries;
}

describe('assistant-styled toasts', () => {
  it('ready notes fold into one entry with their count and names; Show lays them out again', () => {
    const strip = assistantStrip();
    const opened: string[] = [];
    const open = (id: string) => opened.push(id);
    showNoteReadyToast(ref, open, texts, { clientName: 'Anna Maria Petrova', countsText: '2 agreements · 3 topics' });
    expect(strip).toHaveLength(1);
    expect(strip[0].toast).toMatchObject({ message: '2 agreements · 3 topics', durationMs: 0, required: true, glyph: 'check' });
    expect(plain(strip[0].toast.title)).toBe('Ready for Anna P.');
    showNoteReadyToast({ sessionId: 's2', telemetrySessionId: 't2' }, open, texts, { clientName: 'Boris', dayText: 'Tue, 15 Dec' });
    showNoteReadyToast({ sessionId: 's3', telemetrySessionId: 't3' }, open, texts, { dayText: 'Wed, 16 Dec' });
    expect(strip).toHaveLength(1);
    expect([plain(strip[0].toast.title), strip[0].toast.message]).toEqual(['3 summaries are ready', 'Anna P., Boris, Wed, 16 Dec']);
    expect(strip[0].toast.actions!.map((a) => a.label)).toEqual(['Show']);
    strip[0].toast.actions![0].onClick();
    expect(strip.map((e) => [e.key, plain(e.toast.title)])).toEqual([
      ['note-ready:s1', 'Ready for Anna P.'],
      ['note-ready:s2', 'Summary is ready'],
      ['note-ready:s3', 'Summary is ready'],
    ]);
    strip[1].toast.actions![0].onClick();
    expect(opened).toEqual(['s2']);
    expect(takeEntry('s2')).toEqual({ entry: 'ready_strip', follows: false });
    // Later notes start a new group that counts only what is folded into it.
    showNoteReadyToast({ sessionId: 's4', telemetrySessionId: 't4' }, open, texts, { clientName: 'Vera' });
    showNoteReadyToast({ sessionId: 's5', telemetrySessionId: 't5' }, open, texts, { clientName: 'Vera' });
    const group = strip.find((e) => e.key === 'note-ready:s4')!;
    expect([plain(group.toast.title), group.toast.message]).toEqual(['2 summaries are ready', 'Vera']);
    group.toast.actions![0].onClick();
    expect(strip.map((e) => e.key)).toEqual(['note-ready:s1', 'note-ready:s2', 'note-ready:s3', 'note-ready:s4', 'note-ready:s5']);
  });

  it('waving away a toast with counts counts as a dismissal for the nudges; one without does not', () => {
    const strip = assistantStrip();
    showNoteReadyToast({ sessionId: 'a', telemetrySessionId: 'ta' }, () => undefined, texts, { dayText: 'Tue, 15 Dec' });
    const dismiss = (e: (typeof strip)[number]) => {
      e.toast.onDismiss!();
      strip.splice(strip.indexOf(e), 1);
    };
    dismiss(strip[0]);
    expect(localStorage.getItem(NUDGE_DISMISSALS_KEY)).toBeNull();
    localStorage.setItem(NUDGE_DISMISSALS_KEY, 'garbage');
    showNoteReadyToast({ sessionId: 'b', telemetrySessionId: 'tb' }, () => undefined, texts, { clientName: 'Anna', countsText: '1 topic' });
    dismiss(strip[0]);
    showNoteReadyToast({ sessionId: 'c', telemetrySessionId: 'tc' }, () => undefined, texts, { clientName: 'Ivan', countsText: '1 topic' });
    dismiss(strip[0]);
    expect(localStorage.getItem(NUDGE_DISMISSALS_KEY)).toBe('2');
  });
});

describe('wait anchors', () => {
  it('read once; entries older than seven days or not numbers drop on the next write', () => {
    const now = 10 * 604_800_000;
    localStorage.setItem(ANCHORS_KEY, JSON.stringify({ old: now - 604_800_001, bad: 'x', keep: now - 1000 }));
    setWaitAnchor('new', now, now);
    expect(Object.keys(JSON.parse(localStorage.getItem(ANCHORS_KEY)!)).sort()).toEqual(['keep', 'new']);
    expect(takeWaitAnchor('keep', now)).toBe(now - 1000);
    expect(takeWaitAnchor('keep', now)).toBeNull();
  });
});

describe('client picker dialog', () => {
  const s = getStrings('en').main.clientPicker;
  const anna = { id: 'a', displayName: 'Anna Petrova', avatarUrl: null };
  const boris = { id: 'b', displayName: 'Boris', avatarUrl: null };
  const base = {
    active: true,
    title: 'Who is this session with?',
    otherClientLabel: s.otherClient,
    clients: [anna, boris],
    strings: s,
    onPick: vi.fn(),
    onCreateClient: vi.fn(),
    onDismiss: vi.fn(),
  };

  it('suggestions first; Other client opens the full list with search; Escape dismisses', () => {
    const onPick = vi.fn();
    const onDismiss = vi.fn();
    render(<ClientPickerDialog {...base} onPick={onPick} onDismiss={onDismiss} suggestions={[{ client: anna, meta: '10:00' }]} />);
    expect(screen.getByRole('button', { name: 'Select Anna Petrova' }).textContent).toContain('10:00');
    expect(screen.queryByRole('button', { name: 'Select Boris' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Select Anna Petrova' }));
    expect(onPick).toHaveBeenCalledWith(anna);
    fireEvent.click(screen.getByRole('button', { name: s.otherClient }));
    fireEvent.change(screen.getByRole('searchbox', { name: s.search }), { target: { value: 'bor' } });
    expect(screen.getAllByRole('button', { name: /^Select / }).map((b) => b.getAttribute('aria-label'))).toEqual(['Select Boris']);
    // Escape where the focus is: it stays inside the dialog.
    expect(screen.getByTestId('client-picker').contains(document.activeElement)).toBe(true);
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  it('adds a client by name; without clients says so', () => {
    const onCreateClient = vi.fn();
    render(<ClientPickerDialog {...base} clients={[]} suggestions={[]} onCreateClient={onCreateClient} />);
    expect(screen.getByTestId('client-picker').textContent).toContain(s.empty);
    fireEvent.click(screen.getByRole('button', { name: s.addClient }));
    const add = screen.getByRole('button', { name: s.addAndSelect }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    fireEvent.change(screen.getByRole('textbox', { name: s.namePlaceholder }), { target: { value: '  Vera ' } });
    fireEvent.click(add);
    expect(onCreateClient).toHaveBeenCalledWith('Vera');
  });
});
