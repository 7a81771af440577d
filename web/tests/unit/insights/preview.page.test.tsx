// The insights view in preview mode: sample data without any service, and the preview screens.
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { InsightsView, PREVIEW_CLIENTS, insightsPreviewFor, previewData } from '@/features/insights';

const strings = getStrings('en');
afterEach(cleanup);

describe('insights preview', () => {
  it.each([
    ['insights', { mode: 'full', skills: 'normal' }],
    ['insights_start', { mode: 'start', skills: 'normal' }],
    ['insights_partial', { mode: 'partial', skills: 'normal' }],
    ['insights_skills', { mode: 'full', skills: 'states' }],
    ['schedule', null],
    ['toString', null],
    [null, null],
  ])('the screen %s shows %j', (screenName, want) => {
    expect(insightsPreviewFor(screenName)).toEqual(want);
  });

  it('keeps marks in memory: a hidden example is hidden on the next read, a restored one is not', async () => {
    const data = previewData({ mode: 'full', skills: 'normal' }, PREVIEW_CLIENTS.map((c) => c.id), new Date(2026, 11, 17, 12));
    const first = await data.insights.load('2026-12-17');
    expect(first.rows.length).toBeGreaterThan(100);
    expect(first.marks).toEqual([]);
    const mark = { sessionId: first.rows[0].id, exampleKey: 'dx:o:12:00' };
    await data.insights.storeMark(mark, true);
    await data.insights.storeMark(mark, true);
    expect((await data.insights.load('2026-12-17')).marks).toEqual([mark]);
    await data.insights.storeMark(mark, false);
    expect((await data.insights.load('2026-12-17')).marks).toEqual([]);
  });

  it('draws the full page and every skill from the sample data, with no service at all', async () => {
    render(<InsightsView strings={strings} locale="en" client={null} userId="preview" clients={PREVIEW_CLIENTS} preview={{ mode: 'full', skills: 'normal' }} />);
    expect(await screen.findByTestId('insights-page')).toBeTruthy();
    expect(screen.getByTestId('insights-work')).toBeTruthy();
    expect(await screen.findByTestId('insights-skills')).toBeTruthy();
  });

  it('the start screen shows the start state', async () => {
    render(<InsightsView strings={strings} locale="en" client={null} userId="preview" clients={PREVIEW_CLIENTS} preview={{ mode: 'start', skills: 'normal' }} />);
    expect(await screen.findByTestId('insights-start')).toBeTruthy();
  });

  it('without a service and outside the preview the page offers a retry', async () => {
    render(<InsightsView strings={strings} locale="en" client={null} userId="u1" clients={[]} />);
    expect(await screen.findByTestId('insights-error')).toBeTruthy();
  });
});
