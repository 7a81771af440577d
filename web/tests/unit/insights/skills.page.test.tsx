// The skills block over an in-memory source: weeks, episodes, a rejected episode, a failed read.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { getStrings } from '@/i18n';
import type { SkillsSource } from '@/features/insights/api/service';
import { SKILL_KEY, SkillsBlock } from '@/features/insights/components/SkillsBlock';
import { insightsFor } from '@/features/insights';
import type { Episode, WeekRow } from '@/features/insights';

const strings = getStrings('en');
// A month ending on a Sunday: 2026-02-16 .. 2026-03-17 (period "1m" of 2026-03-17).
const period = insightsFor([], '2026-03-17')['1m'];

const week = (start: string, over: Partial<WeekRow>): WeekRow => ({ week_start: start, found: 0, analyzed: 0, analyzing: 0, error: 0, insufficient: 0, na: 0, error_final: 0, marked: 0, ...over });
const episode = (id: string, date: string, rejected = false): Episode => ({
  id, sessionId: `s-${id}`, clientId: 'c1', date, start: 754, criteria: 'Named the feeling', clientResponse: '', rationale: 'Clear reflection', rejected, before: 'I felt lost.', you: 'You felt lost and alone.', after: 'Yes, exactly.',
});

function source(over: Partial<SkillsSource> = {}) {
  let found = 2;
  const s: SkillsSource = {
    methods: vi.fn(async () => ['cbt']),
    weeks: vi.fn(async () => [week('2026-03-02', { analyzed: 3, found })]),
    episodes: vi.fn(async () => [episode('e1', '2026-03-03'), episode('e2', '2026-03-05'), episode('e3', '2026-03-10')]),
    markEpisode: vi.fn(async () => {
      found -= 1;
    }),
    retry: vi.fn(async () => {}),
    ...over,
  };
  return s;
}

afterEach(() => {
  cleanup();
  localStorage.clear();
});

describe('skills block', () => {
  it('opens a week’s episodes, rejects one and reads the weeks again', async () => {
    localStorage.setItem(SKILL_KEY, 'focus');
    const src = source();
    render(<SkillsBlock p={period} strings={strings} locale="en" source={src} enabled={['understanding', 'focus', 'herenow']} nameOf={() => 'Mira'} />);
    // The remembered skill of a shown group is read; gestalt is not among the approaches.
    await waitFor(() => expect(src.weeks).toHaveBeenCalledWith('focus', 'cbt', period.from, period.to));
    const bar = await screen.findByRole('button', { name: /Found\sin\s2\sof\s3\ssessions/ });
    fireEvent.click(bar);
    const list = await screen.findByTestId('insights-episodes');
    // Only the episodes of that week (2026-03-02 .. 03-08).
    expect(within(list).getAllByText('You felt lost and alone.')).toHaveLength(2);
    fireEvent.click(within(list).getAllByRole('button', { name: /Not\sthis/ })[0]);
    await waitFor(() => expect(src.markEpisode).toHaveBeenCalledWith(expect.objectContaining({ id: 'e1' }), true));
    // The other skills' weeks may be read ahead meanwhile; the chosen skill's are read once more.
    await waitFor(() => expect(vi.mocked(src.weeks).mock.calls.filter(([skill]) => skill === 'focus')).toHaveLength(2));
    expect(await within(list).findByRole('button', { name: 'Restore' })).toBeTruthy();
  });

  it('offers "Try again" when the weeks cannot be read, and shows them after it', async () => {
    let calls = 0;
    const src = source({
      weeks: vi.fn(async () => {
        calls += 1;
        if (calls === 1) throw new Error('offline');
        return [week('2026-03-02', { analyzed: 3, found: 1 })];
      }),
    });
    render(<SkillsBlock p={period} strings={strings} locale="en" source={src} enabled={['understanding']} nameOf={() => 'Mira'} />);
    fireEvent.click(await screen.findByRole('button', { name: /Try\sagain/ }));
    expect(await screen.findByRole('button', { name: /Found\sin\s1\sof\s3\ssessions/ })).toBeTruthy();
  });

  it('says nothing was found instead of drawing an empty chart, and remembers a chosen skill', async () => {
    const src = source({ weeks: vi.fn(async () => [week('2026-03-02', { analyzed: 4 })]) });
    render(<SkillsBlock p={period} strings={strings} locale="en" source={src} enabled={['understanding']} nameOf={() => 'Mira'} />);
    expect((await screen.findByTestId('insights-skill-status')).textContent?.replace(/\s/g, ' ')).toBe('Not found in 4 analysed sessions.');
    expect(src.weeks).toHaveBeenCalledWith('understanding', 'common', period.from, period.to);
  });

  it('reads the other skills’ weeks and the chosen skill’s episodes ahead, and opens a week from that cache', async () => {
    const src = source();
    render(<SkillsBlock p={period} strings={strings} locale="en" source={src} enabled={['understanding', 'reflection']} nameOf={() => 'Mira'} />);
    await waitFor(() => expect(src.weeks).toHaveBeenCalledWith('reflection', 'common', period.from, period.to));
    await waitFor(() => expect(src.episodes).toHaveBeenCalledTimes(1));
    expect(src.episodes).toHaveBeenCalledWith('understanding', period.from, period.to);
    fireEvent.click(await screen.findByRole('button', { name: /Found\sin\s2\sof\s3\ssessions/ }));
    expect(within(await screen.findByTestId('insights-episodes')).getAllByText('You felt lost and alone.')).toHaveLength(2);
    expect(src.episodes).toHaveBeenCalledTimes(1);
  });
});
