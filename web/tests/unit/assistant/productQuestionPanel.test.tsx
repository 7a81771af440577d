import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import type { StripToast } from '@/features/assistant/strip/queue';
import { ASKS_KEY } from '@/features/assistant/news/asks';
import { ProductQuestions } from '@/features/assistant/news/productQuestions';
import { ProductQuestionPanel, questionText } from '@/features/assistant/news/ProductQuestionPanel';

const NOW = Date.UTC(2026, 5, 20, 12);

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

function rig(memory: Record<string, unknown>) {
  let onStrip: StripToast | null = null;
  const sent: [string, string, string][] = [];
  const q = new ProductQuestions({
    now: () => NOW,
    setTimer: () => 0,
    clearTimer: () => undefined,
    storage: { getItem: (k) => (k === ASKS_KEY ? JSON.stringify(memory) : null) },
    strings: () => ({ offer: en.survey.offer, answer: en.survey.answer }),
    quiet: () => true,
    facts: async () => ({ allowed: new Set(['feature:insights', 'note_correction']), settled: new Set(), finishedNotes: 0, firstRecordingAt: null, lastRecordingAt: null }),
    budget: null,
    strip: { show: (t) => (onStrip = t), present: (k) => onStrip?.key === k, visible: () => true },
    claim: async () => 'ask-9',
    submit: async (id, choice, message) => {
      sent.push([id, choice, message]);
      return true;
    },
    close: () => undefined,
    track: () => undefined,
  });
  return { q, sent };
}

describe('product question panel', () => {
  it.each([
    [{ topic: 'feature:insights', questionKey: 'feature_insights_v1', hot: false }, 'How do you like Insights?'],
    [{ topic: 'note_correction', questionKey: 'note_correction_edited_v1', hot: true }, en.ask.questions.note_correction_edited],
    [{ topic: 'pmf', questionKey: 'pmf_v1', hot: false }, en.ask.questions.pmf],
  ])('words %j as %j', (t, want) => {
    expect(questionText(t, en.ask)).toBe(want);
  });

  it('gives focus to the dock when it closes, as the strip button that opened it is gone', async () => {
    const { q } = rig({ feature: { insights: NOW - 1000 } });
    render(
      <>
        <textarea aria-label="dock input" />
        <ProductQuestionPanel questions={q} strings={en.ask} focusAfter={() => screen.getByLabelText('dock input')} />
      </>,
    );
    await act(async () => {
      for (let i = 0; i < 3 && !q.check(); i++) await Promise.resolve();
    });
    const answer = document.body.appendChild(document.createElement('button'));
    answer.focus();
    act(() => q.open());
    answer.remove();
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText('dock input')));
  });

  it('answers with a choice and a note, then thanks for the note', async () => {
    const { q, sent } = rig({ feature: { insights: NOW - 1000 } });
    render(<ProductQuestionPanel questions={q} strings={en.ask} />);
    await act(async () => {
      for (let i = 0; i < 3 && !q.check(); i++) await Promise.resolve();
    });
    act(() => q.open());
    expect(screen.getByText('How do you like Insights?')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: en.ask.choices.unclear }));
    fireEvent.change(screen.getByLabelText(en.ask.yourAnswer), { target: { value: 'Where is the export?' } });
    fireEvent.click(screen.getByRole('button', { name: en.ask.send }));
    await screen.findByText(en.ask.thanksPassed);
    expect(sent).toEqual([['ask-9', 'unclear', 'Where is the export?']]);
  });

  it('"Don’t ask about this" answers with the promise', async () => {
    const { q, sent } = rig({ correction: { at: NOW - 1000, variant: 'removed' } });
    render(<ProductQuestionPanel questions={q} strings={en.ask} />);
    await act(async () => {
      for (let i = 0; i < 3 && !q.check(); i++) await Promise.resolve();
    });
    act(() => q.open());
    expect(screen.getByText(en.ask.questions.note_correction_removed)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: en.ask.mute }));
    expect(screen.getByText(en.ask.muted)).toBeTruthy();
    expect(sent).toEqual([]);
  });
});
