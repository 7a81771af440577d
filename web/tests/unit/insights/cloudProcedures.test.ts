// @vitest-environment node
// The skills, client feedback and Telegram calls of the front end against the fake cloud's procedures.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { cloudSkills, hideFeedback, loadFeedback } from '@/features/insights/api/service';
import { createLinkCode, loadTelegram, unlinkTelegram, writeTelegramSetting } from '@/features/settings/api/telegram';
import { signedInClient } from '../helpers';

let cloud: Awaited<ReturnType<typeof startFakeCloud>>;
beforeAll(async () => {
  cloud = await startFakeCloud();
});
afterAll(async () => cloud.close());

const DAY = 86_400_000;
const daysAgo = (n: number) => new Date(Date.now() - n * DAY).toISOString().slice(0, 10);

describe('skills procedures', () => {
  it('counts a week per Monday, keeps fully rejected sessions as marked, and retries failed runs', async () => {
    const { client, userId } = await signedInClient(cloud, { auth: { storageKey: 'sk-a' } }, 'fresh@vantor.test');
    // 2026-11-30 is a Monday: s1 and s2 in its week, s3 in the next one.
    await client.from('sessions').insert([
      { id: 'sk-s1', client_id: 'k1', session_date: '2026-12-01' },
      { id: 'sk-s2', client_id: 'k2', session_date: '2026-12-06' },
      { id: 'sk-s3', client_id: 'k1', session_date: '2026-12-07' },
    ]);
    await client.from('skill_runs').insert([
      { session_id: 'sk-s1', skill: 'focus', status: 'analyzed' },
      { session_id: 'sk-s2', skill: 'focus', status: 'analyzed' },
      { session_id: 'sk-s3', skill: 'focus', status: 'error' },
      { session_id: 'sk-s1', skill: 'homework', status: 'analyzed' },
    ]);
    await client.from('skill_episodes').insert([
      { id: 'ep-1', session_id: 'sk-s1', skill: 'focus', t_start: 620, criteria: 'Kept to the agenda', before_text: 'b', you_text: 'y', after_text: 'a' },
      { id: 'ep-2', session_id: 'sk-s2', skill: 'focus', t_start: 90, criteria: 'Named the goal', before_text: 'b', you_text: 'y', after_text: 'a' },
    ]);
    const skills = cloudSkills(client, userId);
    const episodes = await skills.episodes('focus', '2026-11-30', '2026-12-13');
    expect(episodes.map((e) => [e.id, e.date, e.clientId, e.start, e.rejected])).toEqual([
      ['ep-2', '2026-12-06', 'k2', 90, false],
      ['ep-1', '2026-12-01', 'k1', 620, false],
    ]);
    await skills.markEpisode(episodes[0], true);
    const weeks = await skills.weeks('focus', 'cbt', '2026-11-30', '2026-12-13');
    expect(weeks).toEqual([
      { week_start: '2026-11-30', found: 1, analyzed: 2, analyzing: 0, error: 0, insufficient: 0, na: 0, error_final: 0, marked: 1 },
      { week_start: '2026-12-07', found: 0, analyzed: 0, analyzing: 0, error: 1, insufficient: 0, na: 0, error_final: 0, marked: 0 },
    ]);
    expect((await skills.episodes('focus', '2026-11-30', '2026-12-13')).find((e) => e.id === 'ep-2')?.rejected).toBe(true);
    await skills.retry();
    expect((await skills.weeks('focus', 'cbt', '2026-12-07', '2026-12-13'))[0]).toMatchObject({ error: 0, analyzing: 1 });
  });
});

describe('client feedback procedures', () => {
  it('answers empty, below and full by period, and hides a comment', async () => {
    const { client } = await signedInClient(cloud, { auth: { storageKey: 'fb-a' } }, 'new@vantor.test');
    expect(await loadFeedback(client, 1)).toEqual({ state: 'empty' });
    // Three answers 40-60 days back (outside one month) and five within the month.
    const old = [40, 50, 60].map((d, i) => ({ id: `fb-old-${i}`, created_at: `${daysAgo(d)}T10:00:00Z`, scores: [3, 3, 3, 3], ended: false }));
    const recent = [1, 2, 3, 4, 5].map((d, i) => ({
      id: `fb-new-${i}`,
      created_at: `${daysAgo(d)}T10:00:00Z`,
      scores: [5, 4, i === 0 ? 1 : 4, 5],
      ended: i < 2,
      helps: i === 0 ? 'You listen.' : '',
      hinders: i === 1 ? 'Hard to book.' : null,
    }));
    await client.from('client_feedback_answers').insert(old);
    expect(await loadFeedback(client, 1)).toEqual({ state: 'below', total6m: 3 });
    await client.from('client_feedback_answers').insert(recent);
    const full = await loadFeedback(client, 1);
    expect(full).toMatchObject({ state: 'full', total: 5, prevTotal: 2, ended: 2, helpsMean: 5 });
    if (full.state !== 'full') throw new Error('full expected');
    expect(full.scales[2]).toEqual({ counts: [1, 0, 0, 4, 0], mean: 3.4 });
    expect(full.hinders).toEqual([{ id: 'fb-new-1:hinders', text: 'Hard to book.' }]);
    expect(await hideFeedback(client, 'fb-new-1:hinders')).toBe(true);
    expect(await hideFeedback(client, 'nobody:helps')).toBe(false);
    const after = await loadFeedback(client, 1);
    expect(after.state === 'full' && after.hinders).toEqual([]);
    expect(after.state === 'full' && after.helps).toEqual([{ id: 'fb-new-0:helps', text: 'You listen.' }]);
  });
});

describe('telegram tables', () => {
  it('reads no link with default settings, writes one setting, reads the link and unlinks', async () => {
    const { client, userId } = await signedInClient(cloud, { auth: { storageKey: 'tg-a' } }, 'demo@vantor.test');
    expect(await loadTelegram(client, userId)).toMatchObject({ link: null, settings: { agendaTime: '08:00:00', prepMinutes: 15 } });
    expect(await createLinkCode(client)).toMatch(/^[\w-]{8,}$/);
    expect((await writeTelegramSetting(client, userId, { prep_minutes: 30 })).error).toBeNull();
    expect((await writeTelegramSetting(client, userId, { agenda_time: '07:30:00' })).error).toBeNull();
    await client.from('telegram_links').insert({ therapist_id: userId, telegram_username: '@ann_p' });
    expect(await loadTelegram(client, userId)).toMatchObject({ link: { username: 'ann_p' }, settings: { agendaTime: '07:30:00', prepMinutes: 30, agendaEnabled: true } });
    await unlinkTelegram(client, userId);
    expect((await loadTelegram(client, userId)).link).toBeNull();
  });
});
