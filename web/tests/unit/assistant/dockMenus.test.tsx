import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { resetToastsForTests } from '@/lib/toast';
import { AssistantRoot } from '@/features/assistant/dock/AssistantRoot';
import { applyMention, mentionAt, mentionMatches } from '@/features/assistant/dock/mentions';
import type { OwnRecipe, RecipeDb } from '@/features/assistant/conversation/recipes';
import { makeStore, settle } from './conversationKit';

afterEach(() => {
  cleanup();
  resetToastsForTests();
  localStorage.clear();
});

const CLIENTS = ['Анна Петрова', 'Андрей Ким', 'Мария Анохина', 'Анастасия Ли', 'Ангелина Ру', 'Антон Бо', 'Анфиса Ко', 'Oleg Ivanov'].map((name, i) => ({ id: `c${i}`, name }));

describe('mentions', () => {
  it.each([
    ['@ан', 3, { start: 0, query: 'ан' }],
    ['what about @Ol', 14, { start: 11, query: 'Ol' }],
    ['mail@an', 7, null],
    ['@an and more', 12, null],
    ['x @', 3, { start: 2, query: '' }],
  ])('%s at %i', (draft, caret, at) => {
    expect(mentionAt(draft, caret)).toEqual(at);
  });

  it('lists at most six clients with a name word starting with the text', () => {
    const hits = mentionMatches(CLIENTS, 'ан');
    expect(hits).toHaveLength(6);
    expect(hits.map((c) => c.name)).toContain('Мария Анохина');
    expect(mentionMatches(CLIENTS, 'ол').length).toBe(0);
    expect(mentionMatches(CLIENTS, 'iva').map((c) => c.id)).toEqual(['c7']);
  });

  it('replaces the typed mention by the first name and a blank', () => {
    expect(applyMention('ask @an now', 4, 7, CLIENTS[0])).toEqual({ draft: 'ask @Анна  now', caret: 10 });
  });
});

describe('the dock input menus', () => {
  function dock(db?: RecipeDb) {
    const h = makeStore(db ? { recipes: () => db } : {});
    h.store.useScreen('client', { kind: 'client', clientId: 'c7', clientName: 'Oleg Ivanov' });
    render(<AssistantRoot store={h.store} strings={en} clients={CLIENTS} navigate={vi.fn()} openLink={vi.fn()} />);
    const input = screen.getByRole('textbox', { name: 'Question for Vaxo' }) as HTMLTextAreaElement;
    const type = (v: string) => fireEvent.change(input, { target: { value: v, selectionStart: v.length } });
    return { ...h, input, type };
  }

  it('picks a mentioned client with the keyboard as the scope', () => {
    const h = dock();
    h.type('@анд');
    const list = screen.getByRole('listbox', { name: 'Ask about a client' });
    expect(within(list).getAllByRole('option').map((o) => o.textContent)).toEqual(['Андрей Ким']);
    fireEvent.keyDown(h.input, { key: 'Enter' });
    expect(h.store.get().draft).toBe('@Андрей ');
    expect(h.store.effectiveScope()).toMatchObject({ kind: 'client', clientId: 'c1' });
    expect(h.tracked).toContainEqual(['vaxo_scope_changed', { from: 'client', to: 'client', via: 'mention' }]);
    expect(h.asks).toHaveLength(0);
  });

  it('filters presets, runs one with Enter and turns a topic preset into a chip', async () => {
    const h = dock();
    h.type('/rec');
    const list = screen.getByRole('listbox', { name: 'Presets' });
    expect(within(list).getAllByRole('option').map((o) => o.textContent)).toEqual([
      expect.stringContaining('Recurring themes'),
      expect.stringContaining('Client recap'),
      'New preset',
    ]);
    fireEvent.keyDown(h.input, { key: 'Enter' });
    expect(h.asks[0].body).toMatchObject({ recipe: { key: 'recurring_themes' } });
    h.asks[0].end({ ok: false, code: 'ask_failed', aborted: false });
    await act(settle);
    h.type('/client q');
    fireEvent.keyDown(h.input, { key: 'Tab' });
    expect(h.store.get().recipeDraft).toMatchObject({ key: 'client_quotes' });
    expect(h.input.placeholder).toBe('Topic, for example: sleep');
    h.type('sleep');
    fireEvent.keyDown(h.input, { key: 'Enter' });
    expect(h.asks[1].body).toMatchObject({ recipe: { key: 'client_quotes', topic: 'sleep' }, question: 'Client quotes on «sleep»' });
  });

  it('drops a waiting preset with Backspace on an empty input', () => {
    const h = dock();
    act(() => h.store.setRecipeDraft({ key: 'client_quotes', title: 'Client quotes on…' }));
    fireEvent.keyDown(h.input, { key: 'Backspace' });
    expect(h.store.get().recipeDraft).toBeNull();
  });

  it('says when no preset matches, and saves a new own preset through the editor', async () => {
    const rows: OwnRecipe[] = [];
    const db: RecipeDb = { list: async () => rows, create: async (r) => ({ id: 'r1', ...r }), remove: async () => true };
    const h = dock(db);
    h.type('/zzz');
    expect(screen.getByText('No preset by that name')).toBeTruthy();
    fireEvent.mouseDown(screen.getByRole('option', { name: 'New preset' }));
    const dialog = await screen.findByRole('dialog');
    fireEvent.change(within(dialog).getByLabelText('Name'), { target: { value: 'Resources' } });
    fireEvent.change(within(dialog).getByLabelText('What to ask'), { target: { value: 'What resources has the client named?' } });
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Save' })));
    expect(h.store.get().recipes).toEqual([{ id: 'r1', title: 'Resources', prompt: 'What resources has the client named?', scope: 'client' }]);
    h.type('/res');
    fireEvent.mouseDown(screen.getByRole('option', { name: /Resources/ }));
    expect(h.asks[0].body.question).toBe('What resources has the client named?');
  });
});
