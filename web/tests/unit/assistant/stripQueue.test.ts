import { describe, expect, it, vi } from 'vitest';
import { StripQueue, toastView } from '@/features/assistant/strip/queue';
import type { Toast } from '@/lib/toast';

const act = { label: 'Undo', onClick: () => undefined };

describe('toast view', () => {
  it.each<[string, Toast & Record<string, unknown>, Partial<ReturnType<typeof toastView>>]>([
    ['plain', { message: 'Hi.' }, { kind: 'info', life: 6_000, priority: 2.5, body: null }],
    ['saved', { title: 'Saved', color: 'positive' }, { kind: 'pos', life: 4_000, body: 'green' }],
    ['ok without title', { message: 'Done.', color: 'positive' }, { kind: 'ok', life: 2_300, body: 'green', title: 'Done' }],
    ['critical', { title: 'Failed', color: 'critical' }, { kind: 'err', life: 10_000, body: 'red' }],
    ['warning', { title: 'Careful', color: 'warning' }, { kind: 'warn', life: 9_000, body: 'orange' }],
    ['undo', { title: 'Deleted', icon: 'trash', actions: [act] }, { kind: 'undo', life: 5_700, destructive: true, body: 'red' }],
    ['short undo', { title: 'Archived', icon: 'archive', actions: [act], durationMs: 1_100 }, { kind: 'undo', life: 1_000 }],
    ['loader', { title: 'Uploading', icon: 'loader' }, { kind: 'load', life: null, priority: 5 }],
    ['waits', { title: 'Choose', durationMs: 0, actions: [act] }, { waits: true, life: null, priority: 3, body: 'orange' }],
    ['pause', { title: 'Paused', glyph: 'pause' }, { kind: 'pause', life: 9_000, body: 'orange' }],
    ['update news', { title: 'New version', news: true, newsKind: 'update' }, { kind: 'news', life: 12_000, priority: 10 }],
    ['ask news', { title: 'Question', news: true, newsKind: 'ask' }, { kind: 'news', life: 20_000, priority: 12 }],
    ['updated news', { title: 'Updated', news: true, newsKind: 'updated' }, { body: 'green', priority: 11 }],
    ['own rank', { title: 'x', rank: 1 }, { priority: 1 }],
    ['action with a longer life', { title: 'x', actions: [act], durationMs: 15_000 }, { life: 15_000 }],
    ['two sentences', { message: 'Copied. Paste it anywhere.' }, { title: 'Copied', text: 'Paste it anywhere.' }],
    ['an initial is no sentence end', { message: 'Anna K. archived' }, { title: 'Anna K. archived', text: '' }],
    ['a sentence after an initial', { message: 'Anna K. archived. Restore it within 5 s.' }, { title: 'Anna K. archived', text: 'Restore it within 5 s.' }],
  ])('%s', (_n, toast, view) => {
    expect(toastView(toast)).toMatchObject(view);
  });
});

describe('strip queue', () => {
  it('shows two identical keyless toasts once with ×2', () => {
    const q = new StripQueue();
    expect(q.add({ message: 'Copied' }, 0)).toBe('vaxo.blue');
    q.add({ message: 'Copied' }, 1_000);
    expect(q.entries).toHaveLength(1);
    expect(q.entries[0].count).toBe(2);
    expect(q.nextEnd()).toBe(7_000);
  });

  it('holds a positive toast during a recording and reports it afterwards', () => {
    const q = new StripQueue();
    q.setRecording(true, 0, 'While you were recording');
    expect(q.add({ title: 'Saved', color: 'positive' }, 10)).toBeNull();
    q.add({ title: 'Saved', color: 'positive' }, 20);
    q.add({ title: 'Exported', color: 'positive' }, 30);
    expect(q.add({ title: 'Failed', color: 'critical' }, 40)).toBe('vaxo.red');
    expect(q.entries.map((e) => e.view.title)).toEqual(['Failed']);
    expect(q.setRecording(false, 50, 'While you were recording')).toBe('vaxo.blue');
    expect(q.entries.find((e) => e.slot === 'vaxo:held')?.toast).toMatchObject({ title: 'While you were recording', message: 'Saved · Exported' });
  });

  it('runs only the current entry’s life, paused while hovered; undo toasts always run', () => {
    const q = new StripQueue();
    q.add({ key: 'a', title: 'A' }, 0); // info, 6 s
    q.add({ key: 'b', title: 'B', color: 'critical' }, 0); // err, 10 s, newer → current at the same priority
    q.add({ key: 'u', title: 'Deleted', icon: 'trash', actions: [act] }, 0); // undo, 5.7 s
    expect(q.current()?.slot).toBe('u');
    q.setHover(true, 1_000);
    q.setHover(false, 3_000);
    q.expire(5_700);
    expect(q.entries.map((e) => e.slot)).toEqual(['a', 'b']);
    expect(q.current()?.slot).toBe('b');
    q.setHover(true, 6_000);
    q.setHover(false, 9_000);
    expect(q.nextEnd()).toBe(9_000 + 10_000 - 300);
    q.expire(18_700);
    expect(q.entries.map((e) => e.slot)).toEqual(['a']);
    expect(q.nextEnd()).toBe(18_700 + 6_000);
  });

  it('replacing a keyed toast keeps its life when nothing changed, else restarts and sounds', () => {
    const q = new StripQueue();
    q.add({ key: 'k', title: 'Uploaded', color: 'positive' }, 0);
    expect(q.add({ key: 'k', title: 'Uploaded', color: 'positive' }, 2_000)).toBeNull();
    expect(q.nextEnd()).toBe(4_000);
    expect(q.add({ key: 'k', title: 'Uploaded again', color: 'positive' }, 2_000)).toBe('vaxo.green');
    expect(q.nextEnd()).toBe(6_000);
  });

  it('merges a group into one entry with the summary and the group’s action', () => {
    const q = new StripQueue();
    const merge = (name: string) => ({ group: 'archived', name, summary: (names: string[]) => ({ title: `Archived: ${names.join(', ')}` }), action: { label: 'Open', onClick: () => undefined } });
    q.add({ key: 'x1', title: 'Archived Anna', merge: merge('Anna') }, 0);
    q.add({ key: 'x2', title: 'Archived Oleg', merge: merge('Oleg') }, 10);
    q.add({ key: 'x3', title: 'Archived Anna', merge: merge('Anna') }, 20);
    expect(q.entries).toHaveLength(1);
    expect(q.entries[0].toast).toMatchObject({ title: 'Archived: Anna, Oleg', glyph: 'check', actions: [{ label: 'Open' }] });
    q.hide('x2', 30);
    expect(q.entries).toEqual([]);
  });

  it('running an action removes the toast first; dismissing runs its handler; loaders stay silent', () => {
    const q = new StripQueue();
    const run = vi.fn(() => expect(q.entries).toEqual([]));
    const gone = vi.fn();
    expect(q.add({ key: 'l', title: 'Uploading', icon: 'loader' }, 0)).toBeNull();
    q.add({ key: 'a', title: 'Deleted', icon: 'trash', actions: [{ label: 'Undo', onClick: run }] }, 0);
    q.hide('l', 0);
    q.runAction('a', 0, 10);
    expect(run).toHaveBeenCalled();
    q.add({ key: 'd', title: 'Note', onDismiss: gone }, 20);
    q.dismiss('d', 30);
    expect(gone).toHaveBeenCalled();
  });

  it('paging walks the entries in priority order and back to none', () => {
    const q = new StripQueue();
    q.add({ key: 'news', title: 'News', news: true }, 0);
    q.add({ key: 'wait', title: 'Choose', durationMs: 0, actions: [act] }, 0);
    q.add({ key: 'info', title: 'Info' }, 0);
    const seen = [q.current()?.slot];
    for (let i = 0; i < 3; i++) {
      q.page(0);
      seen.push(q.current()?.slot);
    }
    expect(seen).toEqual(['info', 'wait', 'news', 'info']);
  });
});
