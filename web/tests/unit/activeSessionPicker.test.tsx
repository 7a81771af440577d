// The active session page's client picker against the fake program and the fake cloud.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { startFakeCloud } from '../../fakes/cloud/server.mjs';
import { createFakeRecordingProgram, type FakeRecordingProgram } from '../../fakes/desktop/fake-recording.js';
import { fakeDesktop, noDesktop, signedInClient } from './helpers';
import { ActiveSessionPicker } from '@/features/activeSession/components/ActiveSessionPicker';
import { asksForPicker } from '@/features/activeSession/lib/pickClient';
import { emitOpenPicker } from '@/features/quickStart/lib/protocol';

type Cloud = Awaited<ReturnType<typeof startFakeCloud>>;
let cloud: Cloud;
let sb: SupabaseClient;
let program: FakeRecordingProgram;
let clientId = '';
const NAME = `Orla Pemberton ${Math.random().toString(36).slice(2, 7)}`;

beforeAll(async () => {
  cloud = await startFakeCloud();
  const signed = await signedInClient(cloud);
  sb = signed.client;
  const made = await sb.from('clients').insert({ therapist_id: signed.userId, display_name: NAME, is_demo: false, archived_at: null }).select('id').single();
  clientId = (made.data as { id: string }).id;
});
afterAll(async () => cloud.close());
afterEach(() => {
  cleanup();
  noDesktop();
});

function setup(extra: Record<string, unknown> = {}) {
  program = createFakeRecordingProgram();
  const fake = fakeDesktop({ commands: { ...program.commands, ...extra } });
  program.commands.start_recording({ mode: 'aec3', client: null });
  return fake;
}
const cmds = (f: ReturnType<typeof fakeDesktop>, name: string) => f.control.calls.filter((c) => c.cmd === name).map((c) => c.args);
const settle = () => act(async () => new Promise((r) => setTimeout(r, 20)));

describe('active session: client picker', () => {
  it.each([
    ['/active-session?pickClient=1', true],
    ['/active-session?x=2&pickClient=1#top', true],
    ['/active-session?pickClient=0', false],
    ['/active-session', false],
  ])('%s asks for the picker: %s', (path, asks) => expect(asksForPicker(path)).toBe(asks));

  it('the widget\'s open-picker request opens it; a pick goes to the recording and its draft', async () => {
    const fake = setup();
    const picked: unknown[] = [];
    render(<ActiveSessionPicker cloud={() => sb} asPath="/active-session" dropQuery={() => picked.push('drop')} onPicked={(c) => picked.push(c.id)} />);
    await settle();
    expect(screen.queryByTestId('active-client-picker')).toBeNull();
    await act(async () => emitOpenPicker());
    await screen.findByTestId('active-client-picker');
    const row = await screen.findByRole('option', { name: `Choose ${NAME}` });
    await act(async () => fireEvent.click(row));
    await waitFor(() => expect(program.drafts[0].client).toEqual({ id: clientId, label: NAME, avatar: '' }));
    expect(cmds(fake, 'set_recording_client')).toEqual([{ client: { id: clientId, label: NAME, avatar: '' } }]);
    expect(picked).toEqual([clientId]);
    expect(screen.queryByTestId('active-client-picker')).toBeNull();
    expect(screen.queryByTestId('active-assign-failed')).toBeNull();
  });

  it('"pickClient=1" opens the picker once and drops the query', async () => {
    setup();
    let drops = 0;
    const { rerender } = render(<ActiveSessionPicker cloud={() => sb} asPath="/active-session?pickClient=1" dropQuery={() => drops++} />);
    await screen.findByTestId('active-client-picker');
    expect(drops).toBe(1);
    // A press outside the dialog closes it.
    await settle();
    fireEvent.pointerDown(screen.getByTestId('active-client-picker').parentElement as HTMLElement);
    expect(screen.queryByTestId('active-client-picker')).toBeNull();
    rerender(<ActiveSessionPicker cloud={() => sb} asPath="/active-session?pickClient=1" dropQuery={() => drops++} />);
    await settle();
    expect(screen.queryByTestId('active-client-picker')).toBeNull();
    expect(drops).toBe(1);
  });

  it.each([
    ['draft_locked', true],
    ['draft_not_found', false],
  ])('a draft that answers %s shows the failure: %s', async (code, shown) => {
    const fake = setup({ set_draft_client: () => ({ __error: code }) });
    render(<ActiveSessionPicker cloud={() => sb} asPath="/active-session" dropQuery={() => undefined} />);
    await settle();
    await act(async () => emitOpenPicker());
    const row = await screen.findByRole('option', { name: `Choose ${NAME}` });
    await act(async () => fireEvent.click(row));
    await waitFor(() => expect(cmds(fake, 'set_draft_client')).toHaveLength(1));
    await settle();
    expect(screen.queryByTestId('active-assign-failed')?.textContent?.replace(/\u00a0/g, ' ') ?? null).toBe(shown ? 'Could not attach the client to this recording. Try again.' : null);
  });
});
