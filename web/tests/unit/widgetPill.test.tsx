// The widget page against the fake program: start, stop, the after-stop questions and the window size.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import { createFakeRecordingProgram, type FakeRecordingProgram } from '../../fakes/desktop/fake-recording.js';
import { fakeDesktop, noDesktop } from './helpers';
import { WidgetPill } from '@/features/widget/components/WidgetPill';
import type { SpeechCapture } from '@/features/widget/lib/reflect';
import { EV } from '@/features/quickStart/lib/protocol';
import { listenReady } from '@/desktop';
import { Digits } from '@/ui/Digits';
import { resetPerfFlagsForTests } from '@/desktop/perfFlags';
import { createMemoryState } from '../../fakes/desktop/fake-ipc.js';
import { QuickStartResponder } from '@/features/quickStart/lib/responder';
import { getStrings } from '@/i18n';
import { useWidgetRecap } from '@/features/widget/lib/recap';

let program: FakeRecordingProgram;
let fake: ReturnType<typeof fakeDesktop>;
const CLIENT = { id: 'client-1', label: 'Velna Ortiz', avatar: '' };
const nb = (s: string | null | undefined) => (s ?? '').replace(/\u00a0/g, ' ');

function setup(extra: Record<string, unknown> = {}) {
  // Each program talks only to its own window: a late line of a finished test cannot reach the next one.
  const own: { f?: ReturnType<typeof fakeDesktop> } = {};
  program = createFakeRecordingProgram({ emit: (e: string, p: unknown) => own.f?.control.programEmit(e, p) });
  fake = own.f = fakeDesktop({ label: 'widget', commands: { ...program.commands, get_recording_end_ask: null, answer_recording_end_ask: null, ...extra } });
}

const flags = (on: Partial<Record<'vaxo' | 'quick' | 'dictation', boolean>>) =>
  act(async () => {
    // The page registers its listeners a moment after it mounts.
    await new Promise((r) => setTimeout(r, 10));
    fake.control.programEmit('vantor-vaxo-widget-flag', on.vaxo === true);
    fake.control.programEmit('vantor-quick-start-widget-flag', on.quick === true);
    fake.control.programEmit('vantor-dictation-widget-flag', on.dictation === true);
    fake.control.programEmit('vantor-vaxo-widget-chat-flag', false);
    await new Promise((r) => setTimeout(r, 10));
  });

const setFlow = (phase: string, over: Record<string, unknown> = {}) =>
  act(async () => {
    fake.control.programEmit('vantor-after-stop', { phase, family: 'recording-77', sinceMs: Date.now(), reflect: false, queued: false, deleted: false, wait: null, rev: Date.now() + Math.random(), ...over });
    await new Promise((r) => setTimeout(r, 10));
  });

const reports = () => program.calls.filter((c) => c.report).map((c) => c.report as Record<string, unknown>);
const cmds = (name: string) => fake.control.calls.filter((c) => c.cmd === name).map((c) => c.args);

afterEach(() => {
  cleanup();
  noDesktop();
});

describe('widget: start and stop', () => {
  beforeEach(() => setup());

  it('starts a recording for the chosen client from its start control, then stops from the hover controls', async () => {
    program.commands.set_recording_client({ client: CLIENT });
    render(<WidgetPill />);
    await flags({});
    const start = await screen.findByTestId('widget-start-recording');
    await waitFor(() => expect(screen.getByTestId('widget-client').textContent).toBe('Velna Ortiz'));
    await act(async () => fireEvent.click(start));
    expect(cmds('start_recording')).toEqual([{ mode: 'aec3', client: CLIENT }]);
    await screen.findByTestId('widget-level');
    expect(screen.queryByTestId('widget-start-recording')).toBeNull();

    // Hover off and back on within 130 ms keeps the controls.
    await act(async () => fake.control.programEmit('widget-hover', true));
    await screen.findByTestId('widget-stop-recording');
    await act(async () => {
      fake.control.programEmit('widget-hover', false);
      await new Promise((r) => setTimeout(r, 60));
      fake.control.programEmit('widget-hover', true);
      await new Promise((r) => setTimeout(r, 150));
    });
    expect(screen.getByTestId('widget-stop-recording')).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByTestId('widget-stop-recording')));
    await waitFor(() => expect(cmds('stop_recording')).toHaveLength(1));
    expect(reports()[0]).toEqual({ type: 'stoppedHere' });
  });

  it('with the assistant widget a failed stop shows its hint with Retry', async () => {
    program.commands.start_recording({ mode: 'aec3', client: CLIENT });
    fake.control.setCommand('stop_recording', { __error: 'helper_write_failed' });
    render(<WidgetPill />);
    await flags({ vaxo: true });
    await act(async () => fake.control.programEmit('widget-hover', true));
    await screen.findByTestId('widget-time');
    await act(async () => fireEvent.click(await screen.findByTestId('widget-stop-recording')));
    const hint = await screen.findByTestId('widget-hint');
    expect(nb(hint.textContent)).toContain('Could not stop the recording. Try again.');
    expect(screen.getByText('Retry')).toBeTruthy();
    // The face turns red and crosses its eyes for a moment; the colour stays with the failure.
    const face = screen.getByTestId('widget-face');
    expect(face.dataset.tone).toBe('critical');
    expect(face.dataset.glyph).toBe('cross');
    await waitFor(() => expect(face.dataset.glyph).toBeUndefined(), { timeout: 2_000 });
    expect(face.dataset.tone).toBe('critical');
    await act(async () => fireEvent.click(screen.getByText('Retry')));
    await waitFor(() => expect(cmds('stop_recording')).toHaveLength(2));
  });

  it('with the assistant widget a saved recording puts a check in the face that stays', async () => {
    program.commands.start_recording({ mode: 'aec3', client: CLIENT });
    render(<WidgetPill />);
    await flags({ vaxo: true });
    await screen.findByTestId('widget-time');
    expect(screen.getByTestId('widget-face').dataset.glyph).toBeUndefined();
    await setFlow('saved');
    const face = screen.getByTestId('widget-face');
    expect(nb(screen.getByTestId('widget-hint').textContent)).toContain('Recording saved');
    expect([face.dataset.tone, face.dataset.glyph, screen.getByTestId('widget-pill').dataset.tone]).toEqual(['positive', 'check', 'positive']);
    await act(async () => new Promise((r) => setTimeout(r, 1_300)));
    expect(face.dataset.glyph).toBe('check');
  });

  it.each([
    ['slides the controls in when they replace the wave', false, 'true'],
    ['swaps at once when the system asks for less motion', true, undefined],
  ])('%s', async (_name, reduced, animate) => {
    vi.stubGlobal('matchMedia', (q: string) => ({ matches: reduced && q.includes('reduce'), media: q, addEventListener: () => {}, removeEventListener: () => {} }));
    try {
      program.commands.start_recording({ mode: 'aec3', client: CLIENT });
      render(<WidgetPill />);
      await flags({});
      const wave = (await screen.findByTestId('widget-level')).parentElement!;
      // The first showing is not a swap.
      expect(wave.dataset.animate).toBeUndefined();
      await act(async () => fake.control.programEmit('widget-hover', true));
      const controls = (await screen.findByTestId('widget-stop-recording')).parentElement!;
      expect([controls.dataset.showing, controls.dataset.animate]).toEqual(['controls', animate]);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it('a start refused while dictating says so', async () => {
    fake.control.setCommand('start_recording', { __error: 'dictation_in_progress' });
    render(<WidgetPill />);
    await flags({});
    await act(async () => fireEvent.click(await screen.findByTestId('widget-start-recording')));
    expect(nb((await screen.findByRole('alert')).textContent)).toBe('Finish dictating your thoughts first');
  });
});

describe('widget: after-stop questions', () => {
  it('whose session: fresh suggestions become buttons; a pick reports the assignment and asks to attach', async () => {
    setup();
    program.commands.start_recording({ mode: 'aec3', client: null });
    const attach: unknown[] = [];
    await listenReady<unknown>(EV.attachStopped, (p) => attach.push(p));
    await listenReady<{ requestId: number }>(EV.choiceRequest, (p) => {
      void fake.transport.emit(EV.choice, {
        requestId: p.requestId,
        suggestions: [
          { id: 'c1', label: 'Anna Karl', avatar: '', meta: 'Thursdays at 18:00' },
          { id: 'c2', label: 'Boris Lem', avatar: '', meta: '' },
          { id: 'c3', label: 'Cleo', avatar: '', meta: '' },
        ],
        scheduledNow: [],
      });
    });
    render(<WidgetPill />);
    await flags({ quick: true });
    await setFlow('askClient');
    await screen.findByTestId('widget-ask-client');
    const buttons = await screen.findAllByTestId('widget-ask-suggestion', {}, { timeout: 4000 });
    expect(buttons.map((b) => b.textContent)).toEqual(['Anna', 'Boris']);
    expect(screen.getByTestId('widget-ask-other').textContent).toBe('Other');
    await act(async () => fireEvent.click(buttons[1]));
    await waitFor(() => expect(attach).toEqual([{ family: 'recording-77', clientId: 'c2' }]));
    expect(reports()).toContainEqual({ type: 'assigned', family: 'recording-77' });
    expect(screen.getByTestId('widget-client').textContent).toBe('Boris Lem');
  });

  it('dictated thoughts: Start, then Done sends the points for the family and reports the outcome', async () => {
    setup();
    let recording = false;
    const capture: SpeechCapture = {
      prepare: async () => undefined,
      start: async () => (recording = true),
      stop: async () => {
        recording = false;
        return 'Sleep is better. Second, work stress, also the mother';
      },
    };
    program.commands.set_recording_client({ client: CLIENT });
    fake.control.setCommand('widget_generation', 3);
    const reflected: unknown[] = [];
    await listenReady<unknown>(EV.reflect, (p) => reflected.push(p));
    render(<WidgetPill capture={capture} />);
    await flags({ quick: true, dictation: true });
    await waitFor(() => expect(reports()).toContainEqual({ type: 'configure', enabled: true, askClient: true, reflect: true }));
    await setFlow('reflectAsk');
    await act(async () => fireEvent.click(await screen.findByTestId('widget-reflect-start')));
    expect(recording).toBe(true);
    await setFlow('reflecting');
    await act(async () => fireEvent.click(await screen.findByTestId('widget-reflect-done')));
    await waitFor(() =>
      expect(reflected).toEqual([
        { family: 'recording-77', texts: ['Sleep is better.', 'Second, work stress', 'also the mother'], locale: 'en', clientId: 'client-1', clientName: 'Velna Ortiz' },
      ]),
    );
    expect(reports().slice(-2)).toEqual([{ type: 'reflectStart' }, { type: 'reflectDone', ok: true }]);
    await setFlow('reflectSaved', { queued: true });
    expect(nb((await screen.findByTestId('widget-reflect-saved')).textContent)).toBe('Thoughts saved, I’ll add them when the session uploads');
  });

  it('a capture that cannot start ends the thoughts at once', async () => {
    setup();
    render(<WidgetPill capture={{ prepare: async () => undefined, start: async () => false, stop: async () => '' }} />);
    await flags({ quick: true, dictation: true });
    await setFlow('reflectAsk');
    await act(async () => fireEvent.click(await screen.findByTestId('widget-reflect-start')));
    await waitFor(() => expect(reports().slice(-2)).toEqual([{ type: 'reflectStart' }, { type: 'reflectDone', ok: false }]));
  });

  it('"did the session end?": Yes answers stop and stops the recording', async () => {
    setup({ get_recording_end_ask: { signal: 'silence', source: null, plannedEndMs: null, plannedMinutes: null, plannedFromSchedule: false } });
    program.commands.start_recording({ mode: 'aec3', client: CLIENT });
    render(<WidgetPill />);
    await flags({});
    const q = await screen.findByTestId('widget-end-ask');
    expect(nb(q.getAttribute('title'))).toBe('Quiet for 3 minutes');
    expect(screen.getByTestId('widget-end-ask-no').textContent).toBe('No');
    await act(async () => fireEvent.click(screen.getByTestId('widget-end-ask-yes')));
    await waitFor(() => expect(cmds('stop_recording')).toHaveLength(1));
    expect(cmds('answer_recording_end_ask')).toEqual([{ answer: 'stop' }]);
    expect(screen.queryByTestId('widget-end-ask')).toBeNull();
  });

  it('with the assistant widget an idle pill shows the last session\'s recap, and Show opens that session', async () => {
    setup();
    program.commands.start_recording({ mode: 'aec3', client: CLIENT });
    await listenReady<{ clientId: string }>('vantor-vaxo-widget-recap-request', (p) => {
      void fake.transport.emit('vantor-vaxo-widget-recap', { clientId: 'other', summary: null, hints: true });
      void fake.transport.emit('vantor-vaxo-widget-recap', {
        clientId: p.clientId,
        summary: { sessionId: 's-1', date: '2026-12-01', processingDate: null, plan: 2, agreed: 1 },
        hints: true,
      });
    });
    const menu: unknown[] = [];
    await listenReady<unknown>('vantor-menu-action', (p) => menu.push(p));
    render(<WidgetPill />);
    await flags({ vaxo: true });
    const recap = await screen.findByTestId('widget-recap', {}, { timeout: 5000 });
    expect(nb(recap.textContent)).toContain('Last session, Dec 1');
    expect(nb(recap.textContent)).toContain('2 topics for today, 1 agreement · plan from Dec 1');
    await act(async () => fireEvent.click(screen.getByTestId('widget-recap-show')));
    expect(menu).toEqual([{ action: 'navigate', path: '/sessions/s-1' }]);
    expect(screen.queryByTestId('widget-recap')).toBeNull();
  });
});

describe('widget recap answers', () => {
  afterEach(() => vi.useRealTimers());

  it.each([
    { after: 119_000, shown: true },
    { after: 120_000, shown: true },
    { after: 120_001, shown: false },
    { after: 600_000, shown: false },
  ])('an answer $after ms after the widget opened is shown: $shown', async ({ after, shown }) => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-12-17T10:00:00Z'));
    const openedAt = Date.now();
    fake = fakeDesktop({ label: 'widget' });
    const summary = { sessionId: 's-1', date: '2026-12-01', processingDate: null, plan: 1, agreed: 0 };
    await listenReady<{ clientId: string }>('vantor-vaxo-widget-recap-request', (p) => {
      vi.setSystemTime(openedAt + after);
      void fake.transport.emit('vantor-vaxo-widget-recap', { clientId: p.clientId, summary, hints: true });
    });
    const asked: unknown[] = [];
    await listenReady<unknown>('vantor-vaxo-widget-recap', (p) => asked.push(p));
    const { result } = renderHook(() => useWidgetRecap(true, 'client-1', openedAt));
    await waitFor(() => expect(asked).toHaveLength(1));
    await act(async () => new Promise((r) => setTimeout(r, 20)));
    expect(result.current).toEqual(shown ? summary : null);
  });
});

describe('timer digits', () => {
  it('one box per character, the value as label; the light widget keeps them still', async () => {
    resetPerfFlagsForTests();
    fakeDesktop({ label: 'widget', state: createMemoryState({ perf: { 'vantor-perf-light-widget': true } }) });
    render(<Digits value="1:02:03" testId="t" />);
    const t = screen.getByTestId('t');
    expect(t.getAttribute('aria-label')).toBe('1:02:03');
    expect(t.querySelectorAll('.vt-digit')).toHaveLength(7);
    await waitFor(() => expect(t.getAttribute('data-animate')).toBe('off'));
    resetPerfFlagsForTests();
  });
});

describe('widget and main window together', () => {
  it('the picker lists the main window\'s clients; a new client made there becomes the recording client', async () => {
    setup();
    program.commands.start_recording({ mode: 'aec3', client: null });
    const made: string[] = [];
    const main = new QuickStartResponder({
      enabled: () => true,
      locale: () => 'en',
      clients: async () => [{ id: 'c1', label: 'Anna Karl', avatar: '' }],
      createClient: async (name) => (made.push(name), { id: 'c-new', label: name, avatar: '' }),
      choice: async () => ({ suggestions: [], scheduledNow: [] }),
      listDrafts: async () => [],
      setDraftClient: async () => undefined,
      upload: async () => undefined,
      revealMain: () => undefined,
      askWhose: () => undefined,
      signedIn: async () => true,
      strings: () => getStrings('en'),
      addPoints: async () => true,
      sessionExists: async () => true,
      previousSession: async () => null,
      now: () => Date.now(),
      sleep: async () => undefined,
    });
    const stop = main.start();
    render(<WidgetPill />);
    await flags({ quick: true });
    const toggle = await screen.findByTestId('widget-client-toggle', {}, { timeout: 4000 });
    expect(nb(toggle.getAttribute('aria-label'))).toBe('No client chosen. Choose a client');
    await act(async () => fireEvent.click(toggle));
    const rows = await screen.findAllByTestId('recording-picker-row');
    expect(rows.map((r) => r.textContent)).toEqual(['AKAnna Karl']);
    await act(async () => fireEvent.click(screen.getByTestId('recording-picker-new')));
    fireEvent.change(screen.getByPlaceholderText('Client name'), { target: { value: '  Mira Stone ' } });
    await act(async () => fireEvent.submit(screen.getByPlaceholderText('Client name').closest('form')!));
    await waitFor(() => expect(cmds('set_recording_client')).toEqual([{ client: { id: 'c-new', label: 'Mira Stone', avatar: '' } }]));
    expect(made).toEqual(['Mira Stone']);
    await waitFor(() => expect(screen.queryByTestId('widget-picker')).toBeNull());
    expect(nb(screen.getByTestId('widget-client-toggle').getAttribute('aria-label'))).toBe('Client: Mira Stone. Change client');
    // The recording's draft gets the client too.
    expect(program.drafts[0].client).toEqual({ id: 'c-new', label: 'Mira Stone', avatar: '' });
    stop();
  });
});
