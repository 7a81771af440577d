import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { vaxo as en } from '@/i18n/locales/en/vaxo';
import type { StripToast } from '@/features/assistant/strip/queue';
import { PracticeSurvey } from '@/features/assistant/news/practiceSurvey';
import { PracticeSurveyPanel } from '@/features/assistant/news/PracticeSurveyPanel';
import type { Patch, PracticeProfile } from '@/features/assistant/news/survey';

const DAY = 86_400_000;
const NOW = Date.UTC(2026, 5, 20, 12);

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

function offered(profile: Partial<PracticeProfile>, saves: boolean[] = []) {
  let onStrip: StripToast | null = null;
  const kept = new Map<string, string>();
  const patches: Patch[] = [];
  const survey = new PracticeSurvey({
    now: () => NOW,
    storage: { getItem: (k) => kept.get(k) ?? null, setItem: (k, v) => void kept.set(k, v) },
    userId: 'u1',
    strings: () => en.survey,
    quiet: () => true,
    profile: async () => ({
      createdAt: NOW - 2 * DAY,
      years_of_practice_bucket: 1,
      clients_per_week: 8,
      practice_format: null,
      city: null,
      supervises_therapists: true,
      current_note_taking: null,
      referral_source: 'search',
      ...profile,
    }),
    save: async (p) => {
      patches.push(p);
      return saves.length ? saves.shift()! : true;
    },
    budget: null,
    strip: { show: (t) => (onStrip = t), present: (k) => onStrip?.key === k },
    toast: () => undefined,
    track: () => undefined,
  });
  return { survey, patches, strip: () => onStrip };
}

describe('practice survey panel', () => {
  it('gives focus to the dock when it closes, as the strip button that opened it is gone', async () => {
    const { survey } = offered({});
    render(
      <>
        <textarea aria-label="dock input" />
        <PracticeSurveyPanel survey={survey} strings={en.survey} cityGuess={null} focusAfter={() => screen.getByLabelText('dock input')} />
      </>,
    );
    await act(async () => {
      for (let i = 0; i < 3 && !survey.check(); i++) await Promise.resolve();
    });
    const answer = document.body.appendChild(document.createElement('button'));
    answer.focus();
    act(() => survey.open());
    answer.remove();
    fireEvent.click(screen.getByRole('button', { name: en.survey.notNow }));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText('dock input')));
  });

  it('walks the invitation, a city typed by hand and other software to the thanks', async () => {
    const { survey, patches } = offered({});
    render(<PracticeSurveyPanel survey={survey} strings={en.survey} cityGuess="Lisbon" />);
    expect(document.querySelector('.vx-survey-panel')).toBeNull();
    await act(async () => {
      for (let i = 0; i < 3 && !survey.check(); i++) await Promise.resolve();
    });
    act(() => survey.open());
    fireEvent.click(screen.getByRole('button', { name: en.survey.sure }));
    expect(screen.getByText(en.survey.counter(1, 3))).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: en.survey.format.clinic_center }));
    await screen.findByText(en.survey.questions.city);
    expect(screen.getByRole('button', { name: 'Lisbon' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: en.survey.anotherCity }));
    const city = screen.getByLabelText(en.survey.typeCity) as HTMLInputElement;
    expect(city.maxLength).toBe(120);
    fireEvent.change(city, { target: { value: 'Évora' } });
    fireEvent.click(screen.getByRole('button', { name: en.survey.send }));
    await screen.findByText(en.survey.questions.notes);
    fireEvent.click(screen.getByRole('button', { name: en.survey.notes.other_software }));
    fireEvent.change(screen.getByLabelText(en.survey.otherSoftware), { target: { value: 'Obsidian' } });
    fireEvent.click(screen.getByRole('button', { name: en.survey.send }));
    await screen.findByText(en.survey.thanks);
    expect(patches).toEqual([{ practice_format: 'clinic_center' }, { city: 'Évora' }, { current_note_taking: 'other_software', current_note_taking_custom: 'Obsidian' }]);
  });
});
