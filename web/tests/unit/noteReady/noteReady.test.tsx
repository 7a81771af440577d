import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { getStrings } from '../../../src/i18n';
import { registerToastHost, resetToastsForTests, type Toast } from '../../../src/lib/toast';
import {
  ANCHORS_KEY,
  NOTIFIED_KEY,
  isEnabled,
  listenForClicks,
  markNotified,
  notifySystem,
  setEnabled,
  setWaitAnchor,
  shortName,
  showNoteReadyToast,
  takeEntry,
  takeOpenedViaNotification,
  takeWaitAnchor,
  wasNotified,
} from '../../../src/features/noteReady/lib/noteReady';
import { ClientPickerDialog } from '../../../src/features/noteReady/components/ClientPickerDialog';
import { fakeDesktop, flush, noDesktop } from '../helpers';

const texts = getStrings('en').main.settings.preferences.general.noteReady;
const ref = { sessionId: 's1', telemetrySessionId: 't1' };

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  resetToastsForTests();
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
    act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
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
