// The assistant's practice survey and product question answered by keyboard alone. An answer takes
// away the button that held focus; the panel used to leave focus on itself, so nothing showed focus
// and the next Tab started over at the top of the panel.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { createClient } from '@supabase/supabase-js';
import { programWindow } from '../setup.mjs';

const FLAG = 'vantor-vaxo-asks';

/** A therapist a week old whose profile answers the given practice questions, signed in. */
async function therapist(suite, email, profile) {
  const u = suite.cloud.makeUser(email, { full_name: 'Ola Berg' });
  u.password = 'demo-password';
  const week = new Date(Date.now() - 7 * 86_400_000).toISOString();
  suite.cloud.tables.seed('therapist_profiles', u.id, [
    { id: u.id, display_name: 'Ola Berg', schedule_section_enabled: false, site_section_enabled: false, created_at: week, years_of_practice_bucket: 2, clients_per_week: 15, supervises_therapists: false, current_note_taking: 'none', referral_source: 'search', ...profile },
  ]);
  const sb = createClient(suite.cloud.url, suite.cloud.anonKey, { auth: { persistSession: false, autoRefreshToken: false } });
  const { data, error } = await sb.auth.signInWithPassword({ email, password: 'demo-password' });
  if (error) throw new Error(error.message);
  return data.session;
}

/** Waits until `check` holds for the focused element; fails naming what holds focus instead. */
async function expectFocus(page, check, what) {
  const describeFocus = () => {
    const el = document.activeElement;
    return el ? `${el.tagName.toLowerCase()}.${el.className} "${el.textContent?.slice(0, 40) ?? ''}"` : 'nothing';
  };
  for (let i = 0; i < 100; i += 1) {
    if (await page.evaluate(check)) return;
    await page.waitForTimeout(50);
  }
  assert.fail(`${what}: focus is on ${await page.evaluate(describeFocus)}`);
}

/** Opens the strip's question with Enter, as a keyboard user reaches it. */
async function openFromStrip(page) {
  const answer = page.locator('.vx-strip').getByRole('button', { name: 'Answer' });
  await answer.waitFor({ timeout: 60_000 });
  await answer.focus();
  await page.keyboard.press('Enter');
}

export function register(getSuite) {
  describe('assistant questions by keyboard', () => {
    after(() => {
      delete getSuite().cloud.seedState.flags[FLAG];
    });

    it('the practice survey puts focus on the first choice of each next question', async () => {
      const suite = getSuite();
      const session = await therapist(suite, 'survey-keyboard@vantor.test', { practice_format: null, city: null });
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 800 } });
      try {
        const page = await programWindow(context, suite.site.url, '/', { label: 'main', session });
        await openFromStrip(page);
        const panel = page.locator('.vx-survey-panel');
        await panel.getByRole('button', { name: 'Sure' }).waitFor();
        await expectFocus(page, () => document.activeElement?.textContent === 'Sure', 'the invitation');
        await page.keyboard.press('Enter');
        await panel.getByText('Where do you see clients?').waitFor();
        await expectFocus(page, () => document.activeElement?.textContent === 'Private practice', 'the first question');
        await page.keyboard.press('Enter');
        await panel.getByText('Which city do you work in?').waitFor();
        await expectFocus(page, () => !!document.activeElement?.closest('.vx-survey-choices') && document.activeElement === document.querySelector('.vx-survey-choices button'), 'the question after an answer');
        // "Another city" asks for the city typed; the field takes focus.
        await page.keyboard.press('Enter');
        await panel.getByRole('textbox').waitFor();
        await expectFocus(page, () => document.activeElement?.tagName === 'INPUT', 'the typed city');
      } finally {
        await context.close();
      }
    });

    it('the product question moves focus into the note once a choice is made', async () => {
      const suite = getSuite();
      suite.cloud.seedState.flags[FLAG] = true;
      const session = await therapist(suite, 'question-keyboard@vantor.test', { practice_format: 'clinic_center', city: 'Lisbon' });
      const context = await suite.browser.newContext({ locale: 'en-US', timezoneId: 'UTC', viewport: { width: 1200, height: 800 } });
      try {
        // A note point removed a moment ago makes the question due.
        const before = `localStorage.setItem('vantor:vaxo-asks', JSON.stringify({ correction: { at: Date.now(), variant: 'removed' } }));`;
        const page = await programWindow(context, suite.site.url, '/', { label: 'main', session, before });
        await openFromStrip(page);
        const panel = page.locator('.vx-ask-panel');
        await panel.getByText('You removed a point. What was wrong with it?').first().waitFor();
        await expectFocus(page, () => document.activeElement?.textContent === 'Inaccurate', 'the first choice');
        await page.keyboard.press('Enter');
        await expectFocus(page, () => document.activeElement?.tagName === 'TEXTAREA', 'the note after the choice');
        await page.keyboard.type('Wrong date');
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        await panel.getByText('Thank you! I passed it to Orvik').waitFor();
        // The answer reaches the service with its choice.
        const closed = () => suite.cloud.seedState.feedbackAsks.find((a) => a.userId === session.user.id && a.outcome === 'opened');
        for (let i = 0; i < 100 && !closed(); i += 1) await page.waitForTimeout(100);
        assert.equal(closed()?.choice, 'inaccurate');
      } finally {
        await context.close();
      }
    });
  });
}
