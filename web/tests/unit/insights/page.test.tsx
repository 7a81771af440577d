// The insights view on the fake cloud: seeded figures, the start state, a failed load and marks.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { failNext, signedInClient } from '../helpers';
import { getStrings } from '@/i18n';
import { InsightsView } from '@/features/insights';
import { onTrack } from '@/analytics';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
const strings = getStrings('en');
const CLIENTS = [
  { id: 'ic-1', name: 'Mira Sol' },
  { id: 'ic-2', name: 'Oskar Lind' },
];

function daysAgo(n: number): string {
  const d = new Date();
  d.setDate(d.getDate() - n);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

/** `count` ready sessions, one a day back from today, alternating between the two clients. */
function seed(uid: string, count: number) {
  const sessions = [];
  const stats = [];
  for (let i = 0; i < count; i += 1) {
    const id = `is-${uid.slice(0, 6)}-${i}`;
    sessions.push({ id, client_id: CLIENTS[i % 2].id, session_date: daysAgo(i), created_at: `${daysAgo(i)}T10:00:00Z` });
    stats.push({
      session_id: id,
      status: 'ready',
      skip_reason: null,
      duration_seconds: 3000,
      // Per session 16 turns: open 25 %, closed 18.75 %, reflections with summaries 37.5 %, explanations 6.25 %, admin 12.5 %.
      stats: { sh: 30, dc: { o: 4, c: 3, r: 5, e: 1, a: 0, s: 1, x: 2 }, dx: { o: [{ time: '12:04', text: `Open question ${i}` }] }, mv: [['anxiety', 'feeling']] },
    });
  }
  cloud.tables.seed('sessions', uid, sessions);
  cloud.tables.seed('session_insights', uid, stats);
}

async function account(email: string): Promise<{ client: SupabaseClient; userId: string }> {
  return signedInClient(cloud, { auth: { storageKey: `ins-${email}` } }, email);
}

const fail = (body: { table: string; method: string; times: number }) => failNext(cloud, body);

beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());
afterEach(cleanup);

describe('insights view', () => {
  it('shows the seeded figures, half-even shares and one example per client', async () => {
    const { client, userId } = await account('demo@vantor.test');
    seed(userId, 12);
    const events: Array<[string, unknown]> = [];
    const stop = onTrack((event, props) => events.push([event, props]));
    render(<InsightsView strings={strings} locale="en" client={client} userId={userId} clients={CLIENTS} />);
    const page = await screen.findByTestId('insights-page');
    expect(page.getAttribute('data-period')).toBe('1m');
    expect(within(screen.getByTestId('insights-tile-sessions')).getByText('12')).toBeTruthy();
    expect(within(screen.getByTestId('insights-tile-clients')).getByText('2')).toBeTruthy();
    expect(within(screen.getByTestId('insights-tile-avgMinutes')).getByText('50 min')).toBeTruthy();
    expect(screen.getByText('On average you talk 30% of the session.')).toBeTruthy();
    const shares = Object.fromEntries(['o', 'c', 'r', 'e', 'a', 'x'].map((c) => [c, within(screen.getByTestId(`insights-code-${c}`)).getByText(/%$/).textContent]));
    expect(shares).toEqual({ o: '25%', c: '19%', r: '38%', e: '6%', a: '0%', x: '12%' });
    expect(screen.getByText('Most often you reflect and ask open questions. You rarely give advice.')).toBeTruthy();
    // Twelve labelled sessions with pairs: more than the eight transitions need.
    expect(screen.getByTestId('insights-transitions').getAttribute('data-state')).toBe('ready');
    fireEvent.click(within(screen.getByTestId('insights-code-o')).getByRole('button'));
    const texts = screen.getAllByTestId('insights-example').map((e) => e.querySelector('blockquote')!.textContent);
    expect(texts).toEqual(['Open question 0', 'Open question 1']);
    stop();
    expect(events.filter(([e]) => e.startsWith('insights_'))).toEqual([['insights_viewed', { period: '1m', state: 'blocks', blocks_ready: 3 }]]);
  });

  // Uses the sessions the first case seeded for this account.
  it('undoes a hidden example when storing the mark fails, and keeps it hidden when it succeeds', async () => {
    const { client, userId } = await account('demo@vantor.test');
    render(<InsightsView strings={strings} locale="en" client={client} userId={userId} clients={CLIENTS} />);
    await screen.findByTestId('insights-page');
    fireEvent.click(within(screen.getByTestId('insights-code-o')).getByRole('button'));
    const first = () => screen.getAllByTestId('insights-example')[0];
    expect(first().textContent).toContain('Open question 0');

    await fail({ table: 'insights_example_marks', method: 'POST', times: 1 });
    fireEvent.click(within(first()).getByRole('button', { name: 'Hide' }));
    await waitFor(() => expect(first().textContent).toContain('Open question 0'));
    expect(screen.queryByTestId('insights-example-hidden')).toBeNull();
    expect(cloud.tables.visible('insights_example_marks', userId)).toEqual([]);

    fireEvent.click(within(first()).getByRole('button', { name: 'Hide' }));
    await waitFor(() => expect(cloud.tables.visible('insights_example_marks', userId)).toHaveLength(1));
    expect(cloud.tables.visible('insights_example_marks', userId)[0]).toMatchObject({ session_id: `is-${userId.slice(0, 6)}-0`, example_key: 'dx:o:12:04' });
    expect(screen.getAllByTestId('insights-example').map((e) => e.querySelector('blockquote')!.textContent)).not.toContain('Open question 0');
    expect(screen.getByTestId('insights-example-hidden')).toBeTruthy();
  });

  it('shows the start state below five usable sessions', async () => {
    const { client, userId } = await account('fresh@vantor.test');
    seed(userId, 4);
    render(<InsightsView strings={strings} locale="en" client={client} userId={userId} clients={CLIENTS} />);
    await screen.findByTestId('insights-start');
    expect(screen.getByText('Insights appear after your first sessions')).toBeTruthy();
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('4');
    expect(screen.queryByTestId('insights-work')).toBeNull();
  });

  it('says a failed load failed and loads again on "Try again"', async () => {
    const { client, userId } = await account('new@vantor.test');
    seed(userId, 6);
    await fail({ table: 'session_insights', method: 'GET', times: 1 });
    render(<InsightsView strings={strings} locale="en" client={client} userId={userId} clients={CLIENTS} />);
    await screen.findByText('Couldn’t load insights.');
    fireEvent.click(screen.getByTestId('insights-retry'));
    expect(await screen.findByTestId('insights-page')).toBeTruthy();
  });
});
