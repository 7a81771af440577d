// The schedule tab against the fake cloud: a weekly appointment made in the editor, one occurrence
// dragged to another day, a cancel taken back, and two booking requests answered.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { programWindow, seedSession } from '../setup.mjs';

const DAY = 86_400_000;
const keyOf = (ms) => new Date(ms).toISOString().slice(0, 10);

/** Picks an option of a kit select by the select's test id and the option's text. */
async function choose(page, testId, option) {
  await page.getByTestId(testId).click();
  await page.getByRole('option', { name: option, exact: true }).click();
}

export function register(getSuite) {
  describe('schedule', () => {
    it('creates, moves, cancels with undo, and answers booking requests; every view shows the same items', async () => {
      const suite = getSuite();
      const data = await seedSession(suite.cloud);
      const uid = data.user.id;
      const { tables } = suite.cloud;
      for (const t of ['appointments', 'appointment_series_splits', 'appointment_instance_overrides', 'booking_requests']) tables.table(t).splice(0);
      tables.seed('clients', uid, [
        { id: 'sch-c1', therapist_id: uid, display_name: 'Anna Karenina', archived_at: null, is_demo: false },
        { id: 'sch-c2', therapist_id: uid, display_name: 'Lev Tolstoy', archived_at: null, is_demo: false },
      ]);
      // Two requests on weekdays two and three weeks ahead (the browser runs in UTC).
      const monday = (ms) => ms - ((new Date(ms).getUTCDay() + 6) % 7) * DAY;
      const base = monday(Date.now()) + 14 * DAY;
      const r1 = new Date(base + 2 * DAY + 13 * 3_600_000).toISOString();
      const r2 = new Date(base + 3 * DAY + 11 * 3_600_000).toISOString();
      tables.seed('booking_requests', uid, [
        { id: 'req-a', therapist_id: uid, status: 'pending', starts_at: r1, duration_min: 50, therapist_time_zone: 'UTC', client_name: 'Olga Request', client_email: 'olga@x.test', client_note: '<b>hi</b>', platform: 'zoom', location: null },
        { id: 'req-b', therapist_id: uid, status: 'pending', starts_at: r2, duration_min: 50, therapist_time_zone: 'UTC', client_name: 'Boris Request', client_email: 'boris@x.test', client_note: '', platform: 'zoom', location: null },
      ]);

      // Wide enough for the seven-day grid beside the sidebar and a pinned assistant panel.
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1600, height: 800 } });
      const page = await programWindow(context, suite.site.url, '/?nav=schedule', { label: 'main', session: data.session });
      try {
        await page.getByTestId('schedule-page').waitFor();

        // A weekly appointment next Tuesday at 10:00.
        const tuesday = keyOf(monday(Date.now()) + 8 * DAY);
        await page.getByTestId('new-appointment').click();
        const editor = page.getByTestId('appointment-editor');
        await editor.getByTestId('editor-date').fill(tuesday);
        await choose(page, 'editor-client', 'Anna Karenina');
        await choose(page, 'editor-repeat', 'Weekly');
        await editor.getByTestId('editor-submit').click();
        await page.waitForFunction(() => !document.querySelector('[data-testid="appointment-editor"]'));
        await waitRows(() => tables.visible('appointments', uid).filter((a) => !a.deleted_at), 1);
        const series = tables.visible('appointments', uid)[0];
        assert.equal(series.date_key, tuesday);
        assert.equal(series.recurrence.kind, 'weekly');
        assert.equal(series.client_name, 'Anna Karenina');

        // Week view, next week: drag Tuesday's occurrence to Wednesday and choose "this".
        await page.keyboard.press('w');
        await page.keyboard.press('ArrowRight');
        const item = page.locator(`[data-testid="week-day"][data-date="${tuesday}"] [data-testid="week-item"]`);
        await item.scrollIntoViewIfNeeded();
        const from = await item.boundingBox();
        const wednesday = keyOf(Date.parse(tuesday) + DAY);
        const to = await page.locator(`[data-testid="week-day"][data-date="${wednesday}"]`).boundingBox();
        await page.mouse.move(from.x + from.width / 2, from.y + 10);
        await page.mouse.down();
        for (let i = 1; i <= 8; i += 1) await page.mouse.move(from.x + from.width / 2 + ((to.x + to.width / 2 - from.x - from.width / 2) * i) / 8, from.y + 10);
        await page.mouse.up();
        await page.getByTestId('scope-chooser').getByRole('button', { name: 'This event only' }).click();
        await waitRows(() => tables.visible('appointments', uid).filter((a) => !a.deleted_at), 2);
        const copy = tables.visible('appointments', uid).find((a) => a.id !== series.id);
        assert.equal(copy.date_key, wednesday);
        assert.equal(copy.start_min, 600);
        assert.equal(copy.recurrence, null);
        await waitRows(() => tables.visible('appointment_instance_overrides', uid).filter((o) => o.hidden), 1);
        assert.equal(tables.visible('appointment_instance_overrides', uid)[0].date_key, tuesday);

        // The Tuesday after: cancel that one occurrence from the editor, then undo within 6 s.
        await page.keyboard.press('ArrowRight');
        const later = keyOf(Date.parse(tuesday) + 7 * DAY);
        const laterItem = page.locator(`[data-testid="week-day"][data-date="${later}"] [data-instance^="${series.id}@"]`);
        await laterItem.click();
        await page.getByTestId('popover-edit').click();
        await page.getByTestId('scope-chooser').getByRole('button', { name: 'This event only' }).click();
        await page.getByTestId('appointment-editor').getByRole('button', { name: 'Cancel appointment' }).click();
        await page.getByTestId('scope-chooser').getByRole('button', { name: 'This event only' }).click();
        await waitRows(() => tables.visible('appointment_instance_overrides', uid).filter((o) => o.hidden && o.date_key === later), 1);
        await page.getByRole('button', { name: 'Undo' }).last().click();
        await waitRows(() => tables.visible('appointment_instance_overrides', uid).filter((o) => o.hidden && o.date_key === later), 0);
        await laterItem.waitFor();

        // Month and agenda show the same items as the week: the moved one on Wednesday.
        await page.keyboard.press('m');
        await page.getByTestId('month-view').waitFor();
        // Two weeks on may already be the next month; the moved item's month is then behind.
        const wednesdayCell = page.locator(`[data-testid="month-cell"][data-date="${wednesday}"]`);
        while ((await wednesdayCell.count()) === 0) {
          const first = await page.locator('[data-testid="month-cell"]').first().getAttribute('data-date');
          assert.ok(first > wednesday, `the month view shows ${first} on, before ${wednesday}`);
          await page.getByTestId('nav-prev').click();
          await page.waitForFunction((f) => document.querySelector('[data-testid="month-cell"]')?.getAttribute('data-date') !== f, first);
        }
        const monthChips = await page.locator(`[data-testid="month-cell"][data-date="${wednesday}"] [data-testid="month-chip"]`).count();
        await page.locator(`[data-testid="month-cell"][data-date="${wednesday}"]`).click({ position: { x: 30, y: 6 } });
        await page.getByTestId('agenda-view').waitFor();
        assert.equal(monthChips, 1);
        assert.equal(await page.getByTestId('agenda-row').count(), 1);

        // Booking requests: the badge jumps to the first; confirm it, decline the other with a time.
        await page.getByTestId('requests-badge').click();
        const rows = page.getByTestId('attention-row');
        await rows.filter({ hasText: 'Olga Request' }).getByRole('button', { name: 'Confirm' }).click();
        await waitRows(() => tables.visible('booking_requests', uid).filter((r) => r.status === 'confirmed'), 1);
        await rows.filter({ hasText: 'Boris Request' }).getByRole('button', { name: 'Decline' }).click();
        const dialog = page.getByTestId('decline-dialog');
        await dialog.getByRole('textbox').first().fill('Away that week');
        await dialog.getByRole('button', { name: 'Add a time' }).click();
        await dialog.getByTestId('suggested-slot').waitFor();
        await dialog.getByTestId('decline-send').click();
        await waitRows(() => tables.visible('booking_requests', uid).filter((r) => r.status === 'declined'), 1);
        const declined = tables.visible('booking_requests', uid).find((r) => r.id === 'req-b');
        assert.equal(declined.decline_reason, 'Away that week');
        assert.equal(declined.suggested_slots.length, 1);
        assert.ok(Date.parse(declined.suggested_slots[0]) > Date.parse(r2));
        assert.equal(tables.visible('booking_requests', uid).find((r) => r.id === 'req-a').status, 'confirmed');
        // Confirming booked the requested time as an appointment.
        const booked = tables.visible('appointments', uid).filter((a) => a.client_name === 'Olga Request' && !a.deleted_at);
        const r1At = new Date(r1);
        assert.deepEqual(booked.map((a) => [a.date_key, a.start_min, a.duration_min, a.status]), [[keyOf(r1At.getTime()), r1At.getUTCHours() * 60 + r1At.getUTCMinutes(), 50, 'confirmed']]);
        // The client's note is text, never markup.
        assert.equal(await page.locator('b', { hasText: 'hi' }).count(), 0);

        // Day by day over the weeks in play, month and agenda list the same items: the hidden
        // Tuesday, the moved copy, the series, the booked request and the declined one.
        const counts = new Map([[tuesday, 0], [wednesday, 1], [later, 1], [keyOf(Date.parse(later) + 7 * DAY), 1]]);
        counts.set(keyOf(Date.parse(r2)), counts.get(keyOf(Date.parse(r2))) ?? 0);
        counts.set(keyOf(Date.parse(r1)), (counts.get(keyOf(Date.parse(r1))) ?? 0) + 1);
        const days = [...counts.keys()].sort();
        const expected = days.map((d) => counts.get(d));
        const ids = (scope, testId) => scope.locator(`[data-testid="${testId}"]`).evaluateAll((els) => els.map((e) => e.dataset.instance).sort());
        // Buttons here, not keys: the decline dialog may have left the focus where keys are ignored.
        const today = page.getByTestId('schedule-header').locator('..').getByRole('button', { name: 'Today', exact: true });
        // "Today" in the month view goes to the week: first today, then the month.
        await today.click();
        await page.getByRole('tab', { name: 'Month', exact: true }).click();
        await page.locator(`[data-testid="month-cell"][data-date="${keyOf(Date.now())}"]`).waitFor();
        const inMonth = [];
        for (const d of days) {
          const cell = page.locator(`[data-testid="month-cell"][data-date="${d}"]`);
          while ((await cell.count()) === 0) {
            const first = await page.locator('[data-testid="month-cell"]').first().getAttribute('data-date');
            await page.getByTestId('nav-next').click();
            await page.waitForFunction((f) => document.querySelector('[data-testid="month-cell"]')?.getAttribute('data-date') !== f, first);
          }
          inMonth.push(await ids(cell, 'month-chip'));
        }
        await page.getByRole('tab', { name: 'Agenda', exact: true }).click();
        await today.click();
        await page.locator(`[data-testid="agenda-view"][data-date="${keyOf(Date.now())}"]`).waitFor();
        const inAgenda = [];
        for (const d of days) {
          for (;;) {
            const at = await page.getByTestId('agenda-view').getAttribute('data-date');
            if (at === d) break;
            assert.ok(at < d, `agenda went past ${d}`);
            await page.getByTestId('nav-next').click();
            await page.waitForFunction((f) => document.querySelector('[data-testid="agenda-view"]')?.getAttribute('data-date') !== f, at);
          }
          inAgenda.push(await ids(page.getByTestId('agenda-view'), 'agenda-row'));
        }
        assert.deepEqual(inMonth.map((l) => l.length), expected);
        assert.deepEqual(inAgenda, inMonth);
      } catch (e) {
        console.error(page.consoleLines.slice(-30).join('\n'));
        throw e;
      } finally {
        await context.close();
      }
    });
  });
}

async function waitRows(read, count, timeoutMs = 30_000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const rows = read();
    if (rows.length === count) return rows;
    if (Date.now() > until) assert.fail(`expected ${count} rows, found ${rows.length}: ${JSON.stringify(rows).slice(0, 400)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
