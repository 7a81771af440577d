// "Schedule the next session" on the active session page: the schedule's editor, preset to next week, books the appointment.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../../fakes/cloud/server.mjs';
import { createFakeRecordingProgram } from '../../../fakes/desktop/fake-recording.js';
import { fakeDesktop, noDesktop, signedInClient } from '../helpers';
import { ActiveSessionPage } from '@/features/activeSession';
import { onTrack } from '@/analytics';
import { addDays, todayKey } from '@/features/schedule';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let sb: SupabaseClient;
let userId: string;

beforeAll(async () => {
  cloud = await startFakeCloud();
  ({ client: sb, userId } = await signedInClient(cloud));
});
afterAll(async () => cloud.close());
afterEach(() => {
  cleanup();
  noDesktop();
  localStorage.clear();
});

const appointments = () => cloud.tables.visible('appointments', userId) as Array<Record<string, unknown>>;

describe('scheduling the next session from the recording page', () => {
  it('opens the editor for the client next week at this hour and books it with the surface "active_session"', async () => {
    const events: Array<[string, Record<string, unknown>]> = [];
    const off = onTrack((e, props) => events.push([e, props]));
    const program = createFakeRecordingProgram();
    fakeDesktop({ commands: program.commands });
    program.commands.start_recording({ mode: 'aec3', client: { id: 'client-1', label: 'Velna K.', avatar: '' } });
    render(<ActiveSessionPage cloud={() => sb} asPath="/active-session" replace={() => undefined} navigate={() => undefined} />);

    const button = await screen.findByTestId('header-next-session', undefined, { timeout: 10_000 });
    // The texts keep short words to the next one with a no-break space.
    expect(button.textContent?.replace(/\u00a0/g, ' ')).toBe('Schedule the next session');
    const hourBefore = new Date().getHours();
    fireEvent.click(button);
    const editor = await screen.findByTestId('appointment-editor', undefined, { timeout: 10_000 });
    const hourAfter = new Date().getHours();
    const nextWeek = addDays(todayKey(), 7);
    expect((within(editor).getByTestId('editor-date') as HTMLInputElement).value).toBe(nextWeek);
    expect(appointments()).toEqual([]);

    fireEvent.click(within(editor).getByTestId('editor-submit'));
    await waitFor(() => expect(appointments()).toHaveLength(1), { timeout: 10_000 });
    const row = appointments()[0];
    expect(row).toMatchObject({ kind: 'appointment', client_id: 'client-1', client_name: 'Velna K.', date_key: nextWeek, duration_min: 60, recurrence: null });
    expect([hourBefore * 60, hourAfter * 60]).toContain(row.start_min);
    expect(events.filter(([e]) => e === 'schedule_appointment_created')).toEqual([
      ['schedule_appointment_created', { recurring: false, mode: 'online', surface: 'active_session' }],
    ]);
    // The header reads the schedule again and names the new appointment.
    await waitFor(() => expect(screen.getByTestId('header-next-session').textContent).toMatch(/^Next session: /), { timeout: 10_000 });
    expect(screen.queryByTestId('appointment-editor')).toBeNull();
    off();
  });

  it('closing the editor books nothing and sends nothing', async () => {
    const events: string[] = [];
    const off = onTrack((e) => events.push(e));
    const program = createFakeRecordingProgram();
    fakeDesktop({ commands: program.commands });
    program.commands.start_recording({ mode: 'aec3', client: { id: 'client-1', label: 'Velna K.', avatar: '' } });
    render(<ActiveSessionPage cloud={() => sb} asPath="/active-session" replace={() => undefined} navigate={() => undefined} />);
    const before = appointments().length;
    fireEvent.click(await screen.findByTestId('header-next-session', undefined, { timeout: 10_000 }));
    const editor = await screen.findByTestId('appointment-editor', undefined, { timeout: 10_000 });
    fireEvent.keyDown(editor, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByTestId('appointment-editor')).toBeNull());
    expect(appointments()).toHaveLength(before);
    expect(events).not.toContain('schedule_appointment_created');
    off();
  });

  it('the header names the approach by its row when no translation exists, not by its slug', async () => {
    const program = createFakeRecordingProgram();
    fakeDesktop({ commands: program.commands });
    program.commands.start_recording({ mode: 'aec3', client: { id: 'client-1', label: 'Velna K.', avatar: '' } });
    render(<ActiveSessionPage cloud={() => sb} asPath="/active-session" replace={() => undefined} navigate={() => undefined} />);
    await waitFor(() => expect(screen.getByTestId('session-header').textContent).toContain('CBT'), { timeout: 10_000 });
    expect(screen.getByTestId('session-header').textContent).not.toMatch(/\bcbt\b/);
  });
});
