// The session page against the fake cloud: point edits with undo, and a hidden block added back.
import { describe, expect, it, vi } from 'vitest';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { SEEDED_SESSION_ID } from '../../../fakes/cloud/sessionSeed.mjs';
import { SessionPage } from '@/features/sessionPage';
import { ToastHost } from '@/ui/ToastHost';
import { sessionPageSuite, wait } from './harness';

const router = { isReady: true, query: { id: SEEDED_SESSION_ID } as Record<string, string>, push: vi.fn(async () => true), replace: vi.fn(async () => true), asPath: '/' };
vi.mock('next/router', () => ({ useRouter: () => router }));

const cloud = sessionPageSuite().get;

const pointRow = (id: string) => cloud().tables.table('note_points').find((r: { id: string }) => r.id === id) as { deleted_at: string | null; text: string };
const calls = (name: string) => cloud().calls.filter((c: { kind: string; name?: string }) => c.kind === 'function' && c.name === name);

async function openPage() {
  render(
    <>
      <SessionPage />
      <ToastHost />
    </>,
  );
  await screen.findByTestId('session-page', {}, wait);
  await screen.findAllByTestId('summary-block', {}, wait);
}

describe('the session page', { timeout: 90_000 }, () => {
  it('deletes a point and brings it back with Undo', async () => {
    await openPage();
    const text = 'Keep the morning runs.';
    const item = (await screen.findByLabelText(`Edit point: ${text}`, {}, wait)).closest('li') as HTMLElement;
    fireEvent.click(within(item).getByLabelText('Delete point'));
    await vi.waitFor(() => expect(screen.queryByLabelText(`Edit point: ${text}`)).toBeNull(), wait);
    await vi.waitFor(() => expect(pointRow('point-a1-6').deleted_at).not.toBeNull(), wait);
    fireEvent.click(await screen.findByText('Undo', {}, wait));
    await screen.findByLabelText(`Edit point: ${text}`, {}, wait);
    await vi.waitFor(() => expect(pointRow('point-a1-6').deleted_at).toBeNull(), wait);
    // It returns where it was: before the other takeaway.
    const takeaways = screen.getAllByTestId('note-point').map((li) => li.getAttribute('data-point-id'));
    expect(takeaways.indexOf('point-a1-6')).toBeLessThan(takeaways.indexOf('point-a1-7'));
  });

  it('an edited point is saved as the therapist’s own; Escape leaves it as it was', async () => {
    await openPage();
    fireEvent.click(await screen.findByLabelText('Edit point: Replaying work emails at night.', {}, wait));
    const box = screen.getByLabelText('Edit point');
    fireEvent.change(box, { target: { value: 'Replays emails until 2 am.' } });
    fireEvent.keyDown(box, { key: 'Escape' });
    expect(screen.getByLabelText('Edit point: Replaying work emails at night.')).toBeTruthy();
    fireEvent.click(screen.getByLabelText('Edit point: Replaying work emails at night.'));
    const again = screen.getByLabelText('Edit point');
    fireEvent.change(again, { target: { value: '  Replays emails until 2 am.  ' } });
    fireEvent.keyDown(again, { key: 'Enter' });
    await vi.waitFor(() => expect(pointRow('point-a1-3').text).toBe('Replays emails until 2 am.'), wait);
    expect((cloud().tables.table('note_points').find((r: { id: string }) => r.id === 'point-a1-3') as { source: string }).source).toBe('manual');
  });

  it('adding a hidden block that has no points asks for that block once, filling what is missing', async () => {
    await openPage();
    const before = calls('generate_note').length;
    // Role queries over the whole page are slow in jsdom; the text finds the button.
    const trigger = (await screen.findByText('Add other section', {}, wait)).closest('button') as HTMLButtonElement;
    await act(async () => {
      trigger.focus();
      fireEvent.keyDown(trigger, { key: 'Enter' });
    });
    fireEvent.click(await screen.findByText('Homework', {}, wait));
    await vi.waitFor(() => expect(calls('generate_note').length).toBe(before + 1), wait);
    const body = calls('generate_note').at(-1).body as Record<string, unknown>;
    expect(body).toMatchObject({ session_id: SEEDED_SESSION_ID, block_keys: ['homework'], fill_missing: true, note_template_id: 'template-1' });
    await screen.findByLabelText('Homework', {}, wait);
    const saved = calls('save_summary_preferences').at(-1).body as { preferences: { block_key: string; enabled: boolean }[] };
    expect(saved.preferences.find((p) => p.block_key === 'homework')?.enabled).toBe(true);
  });

  it('has no Hide in the menu of the risk block', async () => {
    await openPage();
    const trigger = await screen.findByLabelText('Section menu: Risks', {}, wait);
    await act(async () => {
      trigger.focus();
      fireEvent.keyDown(trigger, { key: 'Enter' });
    });
    const menu = await screen.findByRole('menu', {}, wait);
    expect(within(menu).queryByRole('menuitem', { name: 'Hide' })).toBeNull();
    expect(within(menu).getByRole('menuitem', { name: 'Copy section' })).toBeTruthy();
  });
});
