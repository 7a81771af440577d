// The active session page against the fake program: stop, capture events and the whose-session question.
import { describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { createFakeRecordingProgram, type FakeRecordingProgram } from '../../../fakes/desktop/fake-recording.js';
import { fakeDesktop } from '../helpers';
import { flagsFromCache, pageWorld } from './pageWorld';
import { ActiveSessionPage } from '@/features/activeSession';

let program: FakeRecordingProgram;
let fake: ReturnType<typeof fakeDesktop>;
let went: string[];
let opened: string[];
let autoChosen: string | null;
const toasts = pageWorld();

const cmds = (name: string) => fake.control.calls.filter((c) => c.cmd === name).map((c) => c.args);
const emitLine = (line: string) => act(async () => fake.control.programEmit('vantor-capture-event', line));

const quickStartOn = () => flagsFromCache({ 'vantor-quick-start': true });

function setup({ recording = true, client = null as null | { id: string; label: string; avatar: string }, extra = {}, auto = null as string | null } = {}) {
  autoChosen = auto;
  opened = [];
  program = createFakeRecordingProgram();
  fake = fakeDesktop({ commands: { ...program.commands, ...extra } });
  if (recording) program.commands.start_recording({ mode: 'aec3', client });
  went = [];
  render(<ActiveSessionPage cloud={() => null} asPath="/active-session" replace={(u) => went.push(u)} navigate={(u) => opened.push(u)} takeAutoChosen={() => autoChosen} />);
}

describe('active session page', () => {
  it('a stop with nothing written and no draft found stops at once and goes home', async () => {
    setup({ recording: false });
    fireEvent.click(await screen.findByTestId('control-stop'));
    await waitFor(() => expect(went).toEqual(['/']));
    expect(cmds('stop_recording')).toHaveLength(1);
    expect(cmds('set_draft_notes')).toEqual([]);
  });

  it('saves the points into the draft before the stop and opens the client page', async () => {
    setup({ client: { id: 'c1', label: 'Velna', avatar: '' } });
    await screen.findByTestId('header-client-name');
    await waitFor(() => expect(program.drafts[0].title).toMatch(/^Session /));
    fireEvent.click(screen.getByTestId('point-add'));
    fireEvent.change(screen.getByTestId('point-field'), { target: { value: 'Slept better' } });
    fireEvent.click(screen.getByTestId('control-stop'));
    await waitFor(() => expect(went).toEqual(['/clients/c1']));
    expect(program.drafts[0].notes).toEqual(['Slept better']);
    const order = fake.control.calls.map((c) => c.cmd).filter((c) => c === 'set_draft_notes' || c === 'stop_recording');
    expect(order.at(-1)).toBe('stop_recording');
  });

  it('"ERROR disk_write_failed" stops the recording once even if the line arrives twice', async () => {
    setup();
    await waitFor(() => expect(program.drafts[0].title).not.toBeNull());
    await emitLine('ERROR disk_write_failed');
    await emitLine('ERROR disk_write_failed');
    await screen.findByTestId('disk-write-failed');
    await waitFor(() => expect(went).toEqual(['/']));
    expect(cmds('stop_recording')).toHaveLength(1);
  });

  it('a failed save before the stop keeps recording and offers to stop anyway', async () => {
    setup({ client: { id: 'c1', label: 'Velna', avatar: '' }, extra: { set_draft_notes: { __error: 'disk_full' } } });
    await waitFor(() => expect(program.drafts[0].title).not.toBeNull());
    fireEvent.click(screen.getByTestId('point-add'));
    fireEvent.change(screen.getByTestId('point-field'), { target: { value: 'Important' } });
    fireEvent.click(screen.getByTestId('control-stop'));
    await waitFor(() => expect(cmds('set_draft_notes').length).toBeGreaterThan(0));
    await act(async () => new Promise((r) => setTimeout(r, 50)));
    expect(cmds('stop_recording')).toEqual([]);
    expect(went).toEqual([]);
  });

  it('with quick start and no client the stop pauses and asks whose session it is; a dismissal resumes', async () => {
    await quickStartOn();
    setup();
    // The client lookup gives up after its tries; the page then knows there is no client.
    await waitFor(() => expect(cmds('get_recording_client').length).toBeGreaterThanOrEqual(12), { timeout: 5000 });
    await act(async () => new Promise((r) => setTimeout(r, 200)));
    expect(cmds('get_recording_client')).toHaveLength(12);
    fireEvent.click(screen.getByTestId('control-stop'));
    await screen.findByRole('dialog');
    await waitFor(() => expect(cmds('pause_recording')).toHaveLength(1));
    expect(cmds('stop_recording')).toEqual([]);
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    await waitFor(() => expect(cmds('resume_recording')).toHaveLength(1));
    expect(cmds('stop_recording')).toEqual([]);
  });

  it('"TERMINATED" while not stopping leaves for the client page', async () => {
    setup({ client: { id: 'c7', label: 'Orin', avatar: '' } });
    await screen.findByTestId('header-client-name');
    await emitLine('TERMINATED 1');
    expect(went).toEqual(['/clients/c7']);
  });

  it('a client quick start chose by itself is named after the stop, and "Another client" opens the change of client', async () => {
    await quickStartOn();
    setup({ client: { id: 'c1', label: 'Velna', avatar: '' }, auto: 'c1' });
    await screen.findByTestId('header-client-name');
    const before = Date.now();
    fireEvent.click(screen.getByTestId('control-stop'));
    await waitFor(() => expect(went).toHaveLength(1));
    const after = Date.now();
    expect(went[0]).toMatch(/^\/clients\/c1/);
    // While the page is open the assistant's card shows it; leaving hands it to the generic toaster.
    await waitFor(() => expect(screen.getByTestId('assistant-card').textContent).toContain('Velna'));
    expect(toasts).toEqual([]);
    cleanup();
    const saved = toasts.filter((t) => t.key === 'active-session-saved-for');
    // The typography of the dictionaries binds a short name to the word before it.
    expect(saved.map((t) => [t.title?.replace(/\u00a0/g, ' '), t.color])).toEqual([['Session saved to Velna', 'positive']]);
    expect(saved[0].actions?.map((a) => a.label)).toEqual(['Another client']);
    saved[0].actions![0].onClick();
    const m = /^\/clients\/c1\?tab=sessions&changeClientAfter=(\d+)$/.exec(opened[0] ?? '');
    expect(m).not.toBeNull();
    expect(Number(m![1])).toBeGreaterThanOrEqual(before - 5_000);
    expect(Number(m![1])).toBeLessThanOrEqual(after - 5_000);
  });
});
