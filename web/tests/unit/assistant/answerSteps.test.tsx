import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen, within } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import { vaxoAssistant as enAssistant } from '@/i18n/locales/en/vaxoAssistant';
import { vaxoAssistant as ruAssistant } from '@/i18n/locales/ru/vaxoAssistant';
import { vaxoAssistant as deAssistant } from '@/i18n/locales/de/vaxoAssistant';
import type { Step } from '@/features/assistant/conversation/answer';
import { MessageList } from '@/features/assistant/conversation/ConversationView';
import { stepLines, stepText } from '@/features/assistant/conversation/steps';
import { makeStore, settle } from './conversationKit';

afterEach(cleanup);

describe('answer step texts', () => {
  it.each<[Step, string, string]>([
    [{ key: 'transcript', turns: 40 }, 'Read the transcript', 'Reading the transcript…'],
    [{ key: 'request' }, 'Broke down the request', 'Breaking down the request…'],
    [{ key: 'supervision' }, 'Gathered the material and removed identifying details', 'Gathering the material and removing identifying details…'],
    [{ key: 'context', notes: 1, portrait: true }, 'Went over the Portrait and 1 review', 'Going over the Portrait and 1 review…'],
    [{ key: 'context', notes: 4, portrait: true }, 'Went over the Portrait and 4 reviews', 'Going over the Portrait and 4 reviews…'],
    [{ key: 'context', notes: 3, portrait: false }, 'Went over 3 reviews', 'Going over 3 reviews…'],
    [{ key: 'open_session', date: '2026-03-14' }, 'Looked into the March 14 session', 'Looking into the March 14 session…'],
    [{ key: 'open_session', date: null }, 'Looked into the session', 'Looking into the session…'],
    [{ key: 'open_session', date: 'not a date' }, 'Looked into the session', 'Looking into the session…'],
    [{ key: 'facts', sessions: 1, items: 1 }, 'Found 1 item in 1 session', 'Gathering everything from 1 session…'],
    [{ key: 'facts', sessions: 6, items: 12 }, 'Found 12 items in 6 sessions', 'Gathering everything from 6 sessions…'],
    [{ key: 'schedule' }, 'Checked the schedule', 'Checking the schedule…'],
    [{ key: 'boundary' }, "That's not in the sessions: here's what I can help with", "That's not in the sessions: here's what I can help with"],
    [{ key: 'search', documents: 30, clients: 1 }, 'Found it with 1 client', 'Searching all sessions…'],
    [{ key: 'search', documents: 30, clients: 3 }, 'Found it with 3 clients', 'Searching all sessions…'],
    [{ key: 'search', documents: 30, clients: 0 }, 'Searched all sessions', 'Searching all sessions…'],
    [{ key: 'insights' }, 'Counted from Insights', 'Counting from Insights…'],
  ])('%j: done and running', (step, done, running) => {
    expect(stepText(step, false, enAssistant.steps, 'en')).toBe(done);
    expect(stepText(step, true, enAssistant.steps, 'en')).toBe(running);
  });

  it.each<[Step, boolean, string]>([
    [{ key: 'context', notes: 1, portrait: true }, false, 'Просмотрел Портрет и 1 разбор'],
    [{ key: 'context', notes: 3, portrait: false }, false, 'Просмотрел 3 разбора'],
    [{ key: 'context', notes: 11, portrait: false }, true, 'Просматриваю 11 разборов…'],
    [{ key: 'context', notes: 21, portrait: false }, false, 'Просмотрел 21 разбор'],
    [{ key: 'facts', sessions: 1, items: 2 }, false, 'Нашёл 2 пункта в 1 сессии'],
    [{ key: 'facts', sessions: 5, items: 25 }, false, 'Нашёл 25 пунктов в 5 сессиях'],
    [{ key: 'facts', sessions: 5, items: 25 }, true, 'Собираю всё из 5 сессий…'],
    [{ key: 'search', documents: 9, clients: 2 }, false, 'Нашёл у 2 клиентов'],
    [{ key: 'open_session', date: '2026-03-14' }, false, 'Посмотрел сессию 14 марта'],
  ])('Russian %j (running %s) takes its plural form and date', (step, running, text) => {
    expect(stepText(step, running, ruAssistant.steps, 'ru')).toBe(text);
  });

  it('German writes the date and counts in its own words', () => {
    expect(stepText({ key: 'open_session', date: '2026-03-14' }, true, deAssistant.steps, 'de')).toBe('Ich sehe mir die Sitzung vom 14. März an…');
    expect(stepText({ key: 'facts', sessions: 2, items: 1 }, false, deAssistant.steps, 'de')).toBe('1 Punkt in 2 Sitzungen gefunden');
  });

  it('keeps the steps in order with only the last one running', () => {
    const steps: Step[] = [{ key: 'request' }, { key: 'context', notes: 2, portrait: false }, { key: 'search', documents: 4, clients: 2 }];
    expect(stepLines(steps, enAssistant.steps, 'en')).toEqual([
      { text: 'Broke down the request', running: false },
      { text: 'Went over 2 reviews', running: false },
      { text: 'Searching all sessions…', running: true },
    ]);
    expect(stepLines([], enAssistant.steps, 'en')).toEqual([]);
  });
});

describe('answer in progress', () => {
  function draw(withSteps: boolean) {
    const h = makeStore();
    h.store.useScreen('client', { kind: 'client', clientId: 'a', clientName: 'Anna' });
    render(
      <MessageList
        store={h.store}
        strings={en.dialog}
        openLink={vi.fn()}
        openCitation={vi.fn()}
        {...(withSteps ? { steps: { strings: enAssistant.steps, locale: 'en' as const } } : {})}
      />,
    );
    return h;
  }
  const items = () =>
    within(screen.getByRole('log'))
      .queryAllByRole('listitem')
      .map((li) => [li.textContent, li.hasAttribute('data-running')]);

  const ask = async (h: ReturnType<typeof makeStore>) => {
    await act(async () => {
      void h.store.send('What did we agree on?', 'typed');
      await settle();
    });
    expect(h.asks).toHaveLength(1);
  };

  it('lists the steps as they come, the last one running, until the text starts', async () => {
    const h = draw(true);
    await ask(h);
    expect(screen.getByText('Writing the answer…')).toBeTruthy();
    expect(items()).toEqual([]);
    act(() => h.asks[0].emit({ type: 'step', step: { key: 'open_session', date: '2026-03-14' } }));
    expect(items()).toEqual([['Looking into the March 14 session…', true]]);
    expect(screen.queryByText('Writing the answer…')).toBeNull();
    act(() => h.asks[0].emit({ type: 'step', step: { key: 'facts', sessions: 3, items: 7 } }));
    expect(items()).toEqual([
      ['Looked into the March 14 session', false],
      ['Gathering everything from 3 sessions…', true],
    ]);
    act(() => {
      h.asks[0].emit({ type: 'delta', text: 'You agreed on', part: null });
      h.clock.tick();
    });
    expect(items()).toEqual([]);
    expect(within(screen.getByRole('log')).getByText('You agreed on')).toBeTruthy();
  });

  it('without step texts keeps the one writing line', async () => {
    const h = draw(false);
    await ask(h);
    act(() => h.asks[0].emit({ type: 'step', step: { key: 'schedule' } }));
    expect(screen.getByText('Writing the answer…')).toBeTruthy();
    expect(items()).toEqual([]);
  });
});
