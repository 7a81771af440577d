// Every page and state "npm run shots" renders, in light and dark. A page's issue adds its states here.
//
// route        the address opened (query included), as the program opens it
// state        a short name for the file: <route>--<state>--<mode>.png
// window       the program's window label the page runs in ("main", "tray", "widget", ...)
// size         the window's size in CSS pixels
// signedIn     the seed account's session is in the program's store (see fakes/cloud/seed.mjs)
// transparent  the window has no background of its own (the PNG keeps the transparency)
// ready        async ({ page }) => void: brings the page into the state and waits until it shows it
// prepare      ({ cloud, userId }) => undo: changes the fake cloud (flags, rows) for this shot only
// browser      an ordinary browser tab with a fake microphone instead of a program window
// start        the address opened when the page shown is reached from another one
// routes       async (context) => void: answers the window's requests to outside hosts with stand-ins
// openRequest  the state keeps a request open (a streamed answer in progress): no wait for a quiet network
import { chooseFromList, fakeCloudUrl, toastWith } from '../tests/e2e/setup.mjs';
import { ADMIN_EMAIL, SEED_EMAIL } from '../fakes/cloud/seed.mjs';

export const MAIN = { width: 1200, height: 800 };

/** Signs the operator in on the admin page's password form and waits for the console. */
async function adminSignIn(page) {
  await page.getByTestId('admin-sign-in').waitFor();
  await page.locator('input[type="email"]').fill(ADMIN_EMAIL);
  await page.locator('[data-testid="admin-sign-in"] .vt-link-button').click();
  await page.locator('input[type="password"]').fill('demo-password');
  await page.locator('input[type="password"]').press('Enter');
  await page.getByTestId('admin-ready').waitFor();
}
const WIDGET = { width: 360, height: 160 };

/** The website section with its flags and the seed account's site switched on; undone after the shot. */
function siteOn({ cloud, userId }) {
  const profile = cloud.tables.visible('therapist_profiles', userId)[0];
  const was = profile.site_section_enabled;
  profile.site_section_enabled = true;
  return flagsOn(cloud, ['vantor-therapist-site', 'vantor-client-feedback'], () => {
    profile.site_section_enabled = was;
  });
}
const SMALL = { width: 400, height: 520 };

/** Opens the reviews block's screenshot editor on a drawn chat. */
async function openScreenshotEditor({ page }) {
  await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
  const png = await page.evaluate(() => {
    const c = document.createElement('canvas');
    c.width = 720;
    c.height = 480;
    const g = c.getContext('2d');
    g.fillStyle = '#e9eef3';
    g.fillRect(0, 0, 720, 480);
    g.fillStyle = '#ffffff';
    g.fillRect(40, 60, 420, 90);
    g.fillStyle = '#cdeccf';
    g.fillRect(240, 200, 460, 120);
    g.fillStyle = '#223';
    g.font = '22px sans-serif';
    g.fillText('Anna, thank you for today!', 60, 112);
    g.fillText('It helped me a lot, see you next week', 256, 266);
    return c.toDataURL('image/png').split(',')[1];
  });
  await page.getByTestId('site-block-reviews').locator('.vt-site-block-head').click();
  await page.getByTestId('site-screenshot-input').setInputFiles({ name: 'chat.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') });
  await page.locator('[data-testid="site-shot-canvas"][data-width="720"]').waitFor();
}

const ANNOUNCE_USERNAME = 'demo_therapist';

/** The site switched on for a username, and the announcement not seen yet; undone after the shot. */
function announceDue({ cloud, userId }) {
  const undoSite = siteOn({ cloud, userId });
  const profile = cloud.tables.visible('therapist_profiles', userId)[0];
  const was = { username: profile.username, site_announce_seen_at: profile.site_announce_seen_at, created_at: profile.created_at };
  Object.assign(profile, { username: ANNOUNCE_USERNAME, site_announce_seen_at: null, created_at: new Date(Date.now() - 3 * 86_400_000).toISOString() });
  return () => {
    Object.assign(profile, was);
    undoSite();
  };
}

/** A stand-in of the therapist's public page, so the announcement's framed preview shows a site. */
const STAND_IN_SITE = `<!doctype html><html><head><meta charset="utf-8"><style>
body { margin: 0; font: 18px/1.5 Georgia, serif; color: #2b2a28; background: #f7f3ec; }
header { display: flex; justify-content: space-between; align-items: center; padding: 28px 72px; font: 600 20px system-ui, sans-serif; }
header nav { display: flex; gap: 32px; font-weight: 400; font-size: 16px; color: #6b655c; }
main { display: grid; grid-template-columns: 1.3fr 1fr; gap: 64px; padding: 56px 72px; align-items: center; }
h1 { font-size: 64px; line-height: 1.05; margin: 0 0 24px; font-weight: 400; }
p { margin: 0 0 32px; font-size: 22px; color: #5b554c; max-width: 36ch; }
a.book { display: inline-block; padding: 18px 34px; border-radius: 999px; background: #3f5e4f; color: #fff; font: 600 18px system-ui, sans-serif; text-decoration: none; }
.photo { aspect-ratio: 4 / 5; border-radius: 28px; background: linear-gradient(160deg, #c9d8cd, #8fa89a); }
</style></head><body>
<header><span>Demo Therapist</span><nav><span>About</span><span>Approach</span><span>Prices</span><span>Contact</span></nav></header>
<main><div><h1>Calm, practical support for anxiety and burnout</h1><p>Online and in Lisbon. Cognitive behavioural therapy, sessions of 50 minutes.</p><a class="book" href="#">Book a first session</a></div><div class="photo"></div></main>
</body></html>`;

async function standInSite(context) {
  await context.route(/^https:\/\/vantor\.app\//, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: STAND_IN_SITE }));
}

/** Turns flags on for one shot; the returned undo also runs `more` (rows the shot added). */
function flagsOn(cloud, flags, more = () => undefined) {
  for (const f of flags) cloud.seedState.flags[f] = true;
  return () => {
    for (const f of flags) delete cloud.seedState.flags[f];
    more();
  };
}

/** A recording of the seed account in processing, older than its other sessions (so the first one), with the questions flag. */
function waitTourOn({ cloud, userId }) {
  const now = new Date().toISOString();
  cloud.tables.seed('sessions', userId, [
    { id: 'shot-wait-tour', therapist_id: userId, client_id: 'client-2', status: 'transcribing', note_status: null, is_demo: false, source_kind: 'recording', session_date: now.slice(0, 10), created_at: '2020-01-01T09:00:00.000Z', updated_at: now },
  ]);
  return flagsOn(cloud, ['vantor-vaxo-asks'], () => cloud.tables.remove('sessions', userId, new URLSearchParams({ id: 'eq.shot-wait-tour' })));
}

/** The seed therapist's profile a week old with two questions open (the practice format, then the city), so the practice survey is due. */
function surveyDueOn({ cloud, userId }) {
  const row = cloud.tables.table('therapist_profiles').find((r) => r.id === userId);
  const kept = { ...row };
  Object.assign(row, { created_at: '2020-01-01T09:00:00.000Z', years_of_practice_bucket: 2, clients_per_week: 15, practice_format: null, city: null, supervises_therapists: false, current_note_taking: 'none', referral_source: 'search' });
  return () => {
    for (const k of Object.keys(row)) if (!(k in kept)) delete row[k];
    Object.assign(row, kept);
  };
}

/** The practice survey's panel: "Answer" in the strip, "Sure", then the first question; `typed` picks the format and asks for another city. */
const surveyPanel = (typed) => async ({ page }) => {
  // The strip's own action comes first; its paging and dismiss buttons are the labelled ones.
  await page.locator('.vx-strip button:not([aria-label])').first().click({ timeout: 60_000 });
  const panel = page.locator('.vx-survey-panel');
  await panel.locator('.vt-dialog-actions button').first().click();
  await panel.locator('.vx-survey-choices button').first().waitFor();
  if (!typed) return;
  await panel.locator('.vx-survey-choices button').first().click();
  await panel.locator('.vx-survey-choices button').last().click();
  await panel.locator('input').waitFor();
};

/** A fresh note correction makes the product question due: "Answer" in the strip, then its panel; `typed` picks a choice. */
const questionPanel = (typed) => async ({ page }) => {
  await page.evaluate(() => localStorage.setItem('vantor:vaxo-asks', JSON.stringify({ correction: { at: Date.now(), variant: 'removed' } })));
  await page.locator('.vx-strip button:not([aria-label])').first().click({ timeout: 60_000 });
  const panel = page.locator('.vx-ask-panel');
  await panel.locator('.vx-ask-choices button').first().waitFor();
  if (!typed) return;
  await panel.locator('.vx-ask-choices button').first().click();
  await panel.locator('textarea').waitFor();
};

/** The partner program with a few invitations, payout details and two paid months. */
function referralOn({ cloud, userId }) {
  cloud.seedState.referrals.set(userId, {
    link: 'https://vantor.app/r/demo-therapist',
    signed_up: 4,
    paid: 2,
    payout_due_cents: 4_250,
    payout_method: 'sepa',
    payout_masked: '•••• 3000',
    payout_extra: 'Demo Therapist',
    payouts: [
      { id: 'pay-1', month: '2026-09', cents: 10_000, seen: true, first: true },
      { id: 'pay-2', month: '2026-10', cents: 12_550, seen: true, first: false },
    ],
  });
  return flagsOn(cloud, ['vantor-referral'], () => cloud.seedState.referrals.delete(userId));
}

/** Telegram linked, with stored message settings. */
function telegramOn({ cloud, userId }) {
  cloud.tables.insert('telegram_links', userId, { therapist_id: userId, telegram_username: 'demo_therapist' }, new URLSearchParams());
  cloud.tables.insert('telegram_settings', userId, { therapist_id: userId, agenda_enabled: true, agenda_time: '08:30:00', prep_enabled: true, prep_minutes: 15, recap_enabled: false }, new URLSearchParams());
  return flagsOn(cloud, ['vantor-telegram-bot'], () => {
    for (const t of ['telegram_links', 'telegram_settings']) cloud.tables.table(t).splice(0);
  });
}
/** The site switched on with the given blocks added to its document; all undone after the shot. */
const siteWithBlocks = (blocks) => ({ cloud, userId }) => {
  const off = siteOn({ cloud, userId });
  const rows = cloud.tables.table('therapist_site_settings');
  const row = rows.find((r) => r.__owner === userId);
  const kept = row ? JSON.parse(JSON.stringify(row.settings)) : null;
  if (row) row.settings = { ...kept, added: [...new Set([...(kept?.added ?? []), ...blocks])] };
  else cloud.tables.seed('therapist_site_settings', userId, [{ therapist_id: userId, settings: { added: blocks } }]);
  return () => {
    off();
    const now = rows.find((r) => r.__owner === userId);
    if (kept && now) now.settings = kept;
    else if (now) rows.splice(rows.indexOf(now), 1);
  };
};

const testId = (id) => async ({ page }) => page.getByTestId(id).first().waitFor();
const menuAction = (detail, id) => async ({ page }) => {
  await page.waitForFunction(() => window.__VANTOR_FAKE__.listenerCount('vantor-menu-action') > 0);
  await page.evaluate((d) => window.__VANTOR_FAKE__.programEmit('vantor-menu-action', d, 'main'), detail);
  await page.getByTestId(id).waitFor();
};
const startRecording = async ({ page }) => {
  await page.getByTestId('widget-pill').waitFor();
  await page.evaluate(() =>
    window.__VANTOR_IPC__.invoke('set_recording_client', { client: { id: 'client-1', label: 'Velna (example)', avatar: '' } }),
  );
  await page.getByTestId('widget-start-recording').click();
  await page.getByTestId('widget-time').waitFor();
  await page.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-capture-level', 0.42));
};

// Browser recording: the flag on for the shot, a start from the sidebar's picker, "In the office".
function browserRecordingOn({ cloud }) {
  cloud.seedState.flags['vantor-browser-recording'] = true;
  return () => delete cloud.seedState.flags['vantor-browser-recording'];
}
const askBrowserMode = async ({ page }) => {
  await page.getByTestId('start-session').click();
  await page.getByTestId('start-picker').getByRole('option').first().click();
  await page.getByTestId('recording-mode-dialog').waitFor();
};
const browserRecording = (paused) => async ({ page }) => {
  await askBrowserMode({ page });
  // The room answer is the dialog's last button.
  await page.getByTestId('recording-mode-dialog').getByRole('button').last().click();
  await page.getByTestId('browser-recording').waitFor();
  await page.waitForFunction(() => (document.querySelector('[data-testid="browser-recording-time"]')?.getAttribute('aria-label') ?? '') >= '00:02', null, { polling: 200 });
  if (paused) {
    // Pause and Resume are one button; its label changes once the recorder paused.
    const toggle = '.vt-browser-recording-actions button';
    const was = await page.locator(toggle).first().textContent();
    await page.locator(toggle).first().click();
    await page.waitForFunction(([sel, w]) => document.querySelector(sel)?.textContent !== w, [toggle, was]);
  }
};

// Audio import: the history import dialog, opened by its page event, with chosen files for step 2.
const openHistoryImport = async ({ page }) => {
  await page.waitForFunction(() => {
    window.dispatchEvent(new window.Event('vantor:open-history-import'));
    return !!document.querySelector('[data-testid="import-history-dialog"]');
  }, null, { polling: 500 });
};
const historyGroups = async ({ page }) => {
  await openHistoryImport({ page });
  await page.evaluate(() => {
    const day = 86_400_000;
    const start = new Date('2026-11-30T18:00:00').getTime();
    const dt = new window.DataTransfer();
    const names = ['Anna Petrova.mp3', 'Anna Petrova 2.mp3', 'Mark.mp3', 'Call.wav'];
    names.forEach((n, i) => dt.items.add(new window.File([new Uint8Array(1000 + i)], n, { type: n.endsWith('wav') ? 'audio/wav' : 'audio/mpeg', lastModified: start - i * 7 * day })));
    const input = document.querySelector('[data-testid="import-files-input"]');
    input.files = dt.files;
    input.dispatchEvent(new window.Event('change', { bubbles: true }));
  });
  await page.getByRole('button', { name: /Next|Weiter|Далее/ }).click();
  await page.getByTestId('import-group').first().waitFor();
};

// ---- tray panel, meeting overlay, privacy toast and active session
const TRAY = { width: 360, height: 500 };
const OVERLAY = { width: 440, height: 420 };
const view = (id, name) => async ({ page }) => page.locator(`[data-testid="${id}"][data-view="${name}"]`).waitFor();
const programState = (patch, then) => async ({ page }) => {
  await page.evaluate((p) => window.__VANTOR_FAKE__.patchState(p), patch);
  await then({ page });
};
const meeting = (detection, then) => async ({ page }) => {
  await page.waitForFunction(() => window.__VANTOR_FAKE__.listenerCount('vantor-meeting-detected') > 0);
  await page.evaluate((d) => {
    window.__VANTOR_FAKE__.patchState({ meeting: d });
    window.__VANTOR_FAKE__.programEmit('vantor-meeting-detected', d);
  }, detection);
  await then({ page });
};
const ZOOM = { source: 'Zoom', sourceKey: 'zoom', ended: false, canMute: true, askMute: false };
const trayRecording = async ({ page }) => {
  await view('tray-panel', 'idle')({ page });
  // By the client's name, so that the same step works in every locale.
  await page.getByTestId('recording-picker-row').filter({ hasText: 'Velna K.' }).click();
  await view('tray-panel', 'recording')({ page });
  await page.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-capture-level', 0.42));
};
const activeRecording = async ({ page }) => {
  await page.getByTestId('control-bar').waitFor();
  await page.evaluate(() =>
    window.__VANTOR_IPC__.invoke('start_recording', { mode: 'aec3', client: { id: 'client-1', label: 'Velna (example)', avatar: '' } }),
  );
  await page.getByTestId('header-client-name').waitFor();
  await page.getByTestId('point-add').click();
  await page.getByTestId('point-field').last().fill('Sleep got better after the new routine');
  await page.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-capture-level', 0.3));
};

// The recording client's next appointment, a week from now at 10:00 (seeded before the page reads the schedule).
const activeWithNextAppointment = async ({ page }) => {
  const date = new Date(Date.now() + 7 * DAY);
  const dateKey = `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;
  const row = {
    id: 'shot-next-a1', kind: 'appointment', client_id: 'client-1', client_name: 'Velna K.', date_key: dateKey, start_min: 600, duration_min: 50,
    status: 'confirmed', mode: 'online', location: null, video_link: null, price: null, recurrence: null, time_zone: 'UTC', session_id: null, deleted_at: null,
  };
  await fetch(`${fakeCloudUrl()}/__fake/seed`, { method: 'POST', body: JSON.stringify({ table: 'appointments', email: SEED_EMAIL, rows: [row], ownerColumn: 'therapist_id' }) });
  await activeRecording({ page });
  await page.getByTestId('header-next-session').filter({ hasText: /\d/ }).waitFor();
};
// The microphone refused: the full-page question put off, the frame's banner stays.
const permissionBanner = async ({ page }) => {
  await page.getByTestId('home-view').waitFor();
  await page.evaluate(() => {
    window.__VANTOR_FAKE__.patchState({ permissions: { microphone: 'denied', screen: 'granted', accessibility: 'granted' } });
    window.dispatchEvent(new window.Event('focus'));
  });
  await page.getByTestId('permission-regate').getByRole('button').last().click();
  await page.getByTestId('permission-banner').waitFor();
};

const SMALL_SURFACES = [
  { route: '/tray/', state: 'clients', window: 'tray', size: TRAY, signedIn: true, transparent: true, ready: view('tray-panel', 'idle') },
  { route: '/tray/', state: 'recording', window: 'tray', size: TRAY, signedIn: true, transparent: true, ready: trayRecording },
  {
    route: '/tray/',
    state: 'permission',
    window: 'tray',
    size: TRAY,
    signedIn: true,
    transparent: true,
    ready: programState({ permissions: { microphone: 'denied', screen: 'granted', accessibility: 'granted' } }, async ({ page }) => {
      await view('tray-panel', 'idle')({ page });
      await page.getByTestId('recording-picker-row').filter({ hasText: 'Velna K.' }).click();
      await view('tray-panel', 'permission')({ page });
    }),
  },
  { route: '/tray/', state: 'signed-out', window: 'tray', size: TRAY, transparent: true, ready: view('tray-panel', 'signed-out') },
  { route: '/overlay/', state: 'call', window: 'overlay', size: OVERLAY, signedIn: true, transparent: true, ready: meeting(ZOOM, view('overlay-pill', 'call')) },
  {
    route: '/overlay/',
    state: 'list',
    window: 'overlay',
    size: OVERLAY,
    signedIn: true,
    transparent: true,
    ready: meeting(ZOOM, async ({ page }) => {
      await view('overlay-pill', 'call')({ page });
      await page.getByTestId('overlay-client').click();
      await page.getByTestId('overlay-full-list').waitFor();
    }),
  },
  { route: '/overlay/', state: 'mute', window: 'overlay', size: OVERLAY, signedIn: true, transparent: true, ready: meeting({ ...ZOOM, askMute: true }, view('overlay-pill', 'mute')) },
  { route: '/overlay/', state: 'ended', window: 'overlay', size: OVERLAY, signedIn: true, transparent: true, ready: meeting({ ...ZOOM, ended: true }, view('overlay-pill', 'ended')) },
  { route: '/overlay/', state: 'signed-out', window: 'overlay', size: OVERLAY, transparent: true, ready: meeting(ZOOM, view('overlay-pill', 'signed-out')) },
  {
    route: '/privacy-reminder-toast/',
    state: 'initial',
    window: 'privacy-reminder-toast',
    size: { width: 560, height: 220 },
    transparent: true,
    ready: testId('privacy-toast'),
  },
  { route: '/active-session/', state: 'recording', window: 'main', size: MAIN, signedIn: true, ready: activeRecording },
  {
    route: '/active-session/',
    state: 'toast-card',
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: async ({ page }) => {
      await activeRecording({ page });
      await page.evaluate(() => window.__VANTOR_FAKE__.programEmit('vantor-recovery-failed', null));
      await page.getByTestId('recording-toast-card').waitFor();
    },
  },
  { route: '/active-session/', state: 'next-appointment', window: 'main', size: MAIN, signedIn: true, ready: activeWithNextAppointment },
  { route: '/', state: 'permission-banner', window: 'main', size: MAIN, signedIn: true, ready: permissionBanner },
];

export const SHOTS = [
  { route: '/', state: 'sign-in', window: 'main', size: MAIN, ready: testId('auth-providers') },
  { route: '/?auth_screen=email', state: 'email', window: 'main', size: MAIN, ready: testId('auth-email') },
  { route: '/', state: 'about', window: 'main', size: MAIN, ready: menuAction({ action: 'about' }, 'about-dialog') },
  {
    route: '/',
    state: 'home',
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: async ({ page }) => {
      await testId('home-view')({ page });
      await testId('session-row')({ page });
    },
  },
  { route: '/?upload=1', state: 'upload-session', window: 'main', size: MAIN, signedIn: true, ready: testId('upload-overlay') },
  {
    route: '/?upload=1',
    state: 'upload-session-file',
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: async ({ page }) => {
      await page.getByTestId('upload-overlay-input').setInputFiles({ name: 'session.m4a', mimeType: 'audio/mp4', buffer: Buffer.alloc(2_500_000) });
      await page.locator('.vt-upload-client:not(:disabled)').first().waitFor();
    },
  },
  { route: '/active-session/', state: 'initial', window: 'main', size: MAIN, signedIn: true, ready: testId('control-bar') },
  // Recording in an ordinary browser tab: the mode question, then the running and paused view.
  { route: '/', state: 'browser-mode-question', window: 'main', size: MAIN, signedIn: true, browser: true, prepare: browserRecordingOn, ready: askBrowserMode },
  { route: '/active-session/', start: '/', state: 'browser-recording', window: 'main', size: MAIN, signedIn: true, browser: true, prepare: browserRecordingOn, ready: browserRecording(false) },
  { route: '/active-session/', start: '/', state: 'browser-paused', window: 'main', size: MAIN, signedIn: true, browser: true, prepare: browserRecordingOn, ready: browserRecording(true) },
  {
    route: '/active-session/?pickClient=1',
    state: 'pick-client',
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: testId('active-client-picker'),
  },
  { route: '/widget/', state: 'idle', window: 'widget', size: WIDGET, signedIn: true, transparent: true, ready: testId('widget-pill') },
  { route: '/widget/', state: 'recording', window: 'widget', size: WIDGET, signedIn: true, transparent: true, ready: startRecording },
  { route: '/widget-lite/', state: 'idle', window: 'widget', size: WIDGET, signedIn: true, transparent: true, ready: testId('widget-pill') },
  { route: '/vaxo-chat/', state: 'initial', window: 'vaxo-chat', size: SMALL, signedIn: true, ready: testId('page') },
  { route: '/clients/[id]/', state: 'initial', window: 'main', size: MAIN, signedIn: true, ready: testId('page') },
  // --- client page: the seeded client's four tabs, opened by in-app navigation as the app does.
  ...['sessions', 'overview', 'tests', 'files'].map((tab) => ({
    route: '/clients/[id]/',
    state: `client-${tab}`,
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: async ({ page }) => {
      await page.waitForFunction(() => !!window.next?.router);
      await page.evaluate((url) => window.next.router.push(url), `/clients/client-1?tab=${tab}`);
      await page.locator('[data-testid="client-page"][data-status="ready"]').waitFor();
      await page.getByTestId({ sessions: 'client-sessions', overview: 'portrait', tests: 'client-tests', files: 'client-files' }[tab]).waitFor();
    },
  })),
  // Website creation wizard: links, each step, reading, building's failure and a gone draft.
  { route: '/create/', state: 'links', window: 'main', size: MAIN, ready: testId('create-links') },
  ...[1, 2, 3, 4, 5, 6, 7].map((n) => ({
    route: '/create/',
    state: `step-${n}`,
    window: 'main',
    size: MAIN,
    ready: async ({ page }) => {
      await page.getByTestId('create-links').waitFor();
      await page.locator('[data-testid="create-links"] .vt-button-outline').click();
      await page.locator('[data-testid="create-steps"] input').first().fill('Anna Smirnova');
      for (let i = 1; i < n; i += 1) {
        await page.locator('[data-testid="create-steps"] .vt-create-actions .vt-button-solid').click();
        await page.locator(`[data-testid="create-steps"][data-step="${i + 1}"]`).waitFor();
      }
    },
  })),
  {
    route: '/create/',
    state: 'reading',
    window: 'main',
    size: MAIN,
    ready: async ({ page }) => {
      await page.getByTestId('create-links').waitFor();
      await page.locator('[data-testid="create-links"] input').first().fill('t.me/anna_psy');
      await page.locator('[data-testid="create-links"] .vt-button-solid').click();
      await page.getByTestId('create-reading').waitFor();
    },
  },
  { route: '/create/?draft=short', state: 'gone', window: 'main', size: MAIN, ready: testId('create-gone') },
  { route: '/parsing/', state: 'signed-out', window: 'main', size: MAIN, ready: testId('drafts-no-session') },
  { route: '/parsing/', state: 'not-admin', window: 'main', size: MAIN, signedIn: true, ready: testId('drafts-forbidden') },
  {
    route: '/admin/',
    state: 'drafts-tool',
    window: 'main',
    size: MAIN,
    ready: async ({ page }) => {
      await adminSignIn(page);
      await page.evaluate(() => window.next.router.push('/parsing'));
      await page.getByTestId('drafts-tool').waitFor();
      await page.locator('textarea').fill('b17.ru/anna_smirnova t.me/anna_psy anna-psy.ru\nb17.ru/article/12\nt.me/optout_ivan');
      await page.locator('.vt-button-solid').click();
      await page.locator('.vt-button-solid').last().click();
      await page.locator('[data-testid="drafts-row"][data-state="ok"]').first().waitFor();
    },
  },
  { route: '/admin/', state: 'sign-in', window: 'main', size: MAIN, ready: testId('admin-sign-in') },
  { route: '/admin/', state: 'not-admin', window: 'main', size: MAIN, signedIn: true, ready: testId('admin-forbidden') },
  ...['Prompts', 'Note blocks', 'Knowledge packs', 'Models', 'Routing', 'Sessions'].map((tab) => ({
    route: '/admin/',
    state: `tab-${tab.toLowerCase().replace(/ /g, '-')}`,
    window: 'main',
    size: MAIN,
    ready: async ({ page }) => {
      await adminSignIn(page);
      await page.getByRole('tab', { name: tab }).click();
      if (tab === 'Prompts') await page.getByTestId('admin-prompt-card').first().locator('button').first().click();
      if (tab === 'Sessions') await page.getByTestId('admin-latency').getByText('4.2s').waitFor();
    },
  })),
  { route: '/auth/callback/', state: 'initial', window: 'main', size: MAIN, ready: async ({ page }) => page.locator('main').first().waitFor() },
  // Main window: sidebar, client dialog, palette, archived clients.
  { route: '/?addClient=1', state: 'client-dialog', window: 'main', size: MAIN, signedIn: true, ready: testId('client-dialog') },
  {
    route: '/',
    state: 'session-deleted-undo',
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: async ({ page }) => {
      const row = page.getByTestId('session-row').first();
      await row.waitFor();
      await row.getByRole('button').last().click();
      await page.getByRole('alertdialog').getByRole('button').last().click();
      // The toast shows on the assistant's strip while the dock is there, else on the page.
      await toastWith(page, 'Session deleted').waitFor();
    },
  },
  // A spent sign-in link reaching the program: the expired-link screen.
  {
    route: '/',
    state: 'expired-link',
    window: 'main',
    size: MAIN,
    ready: async ({ page }) => {
      await page.getByTestId('auth-providers').waitFor();
      await page.waitForFunction(() => window.__VANTOR_FAKE__.listenerCount('deep-link://new-url') > 0);
      await page.evaluate(() => window.__VANTOR_FAKE__.programEmit('deep-link://new-url', ['vantor://auth/callback?token_hash=spent-link&type=email'], 'main'));
      await page.getByTestId('auth-expired').waitFor();
    },
  },
  // In a browser below 640 px the tab bar takes the sidebar's place.
  {
    route: '/',
    state: 'narrow-tab-bar',
    browser: true,
    size: { width: 420, height: 800 },
    signedIn: true,
    ready: async ({ page }) => {
      await page.getByTestId('mobile-tabs').waitFor();
      await page.getByTestId('mobile-tab-clients').click();
      await page.locator('.vt-mobile-clients').getByTestId('client-row').first().waitFor();
    },
  },
  {
    route: '/',
    state: 'test-auth',
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: async ({ page }) => {
      await page.getByTestId('client-row').first().waitFor();
      await menuAction({ action: 'test_auth' }, 'workspace')({ page });
      await page.getByTestId('client-row').first().waitFor({ state: 'detached' });
    },
  },
  {
    route: '/',
    state: 'palette',
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: async ({ page }) => {
      await page.getByTestId('session-row').first().waitFor();
      await page.keyboard.press('Control+K');
      await page.getByTestId('command-list').waitFor();
    },
  },
  {
    route: '/',
    state: 'inline-add',
    window: 'main',
    size: MAIN,
    signedIn: true,
    ready: async ({ page }) => {
      await page.getByTestId('client-row').first().waitFor();
      await page.getByTestId('sidebar-add-client').click();
      await page.getByTestId('inline-add-input').fill('Anna K.');
      await page.keyboard.press('Enter');
      await page.getByRole('alert').first().waitFor();
    },
  },
  { route: '/?settings=1&section=archivedClients', state: 'archived', window: 'main', size: MAIN, signedIn: true, ready: testId('archived-clients') },
  // Schedule: a sample week seeded into the account, then each view and the two main dialogs.
  ...['agenda', 'week', 'month'].map((view) => ({ route: '/?nav=schedule', state: `schedule-${view}`, window: 'main', size: MAIN, signedIn: true, ready: scheduleIn(view) })),
  { route: '/?nav=schedule', state: 'schedule-editor', window: 'main', size: MAIN, signedIn: true, ready: scheduleThen('w', 'new-appointment', 'appointment-editor') },
  { route: '/?nav=schedule', state: 'schedule-settings', window: 'main', size: MAIN, signedIn: true, ready: scheduleThen('w', 'schedule-settings', 'settings-dialog') },
  // Audio import
  { route: '/', state: 'history-import', window: 'main', size: MAIN, signedIn: true, ready: openHistoryImport },
  { route: '/', state: 'history-import-groups', window: 'main', size: MAIN, signedIn: true, ready: historyGroups },
  ...SMALL_SURFACES,
  // The session page: the seed account's sessions (fakes/cloud/sessionSeed.mjs), opened the way the
  // main window opens them, by in-app navigation.
  ...sessionShots(),
  ...assistantShots(),
  // The wait tour's introduction of the client recap while a recording is processed.
  { route: '/', state: 'assistant-wait-tour', window: 'main', size: MAIN, signedIn: true, prepare: waitTourOn, ready: ({ page }) => page.locator('.vx-strip [data-testid="strip-card"]').waitFor({ timeout: 60_000 }) },
  // The practice survey asked in its panel: a question with its choices, and a typed answer.
  { route: '/', state: 'assistant-survey', window: 'main', size: MAIN, signedIn: true, prepare: surveyDueOn, ready: surveyPanel(false) },
  { route: '/', state: 'assistant-survey-typed', window: 'main', size: MAIN, signedIn: true, prepare: surveyDueOn, ready: surveyPanel(true) },
  // A product question after a removed note point: its choices, then the optional note.
  { route: '/', state: 'assistant-question', window: 'main', size: MAIN, signedIn: true, prepare: ({ cloud }) => flagsOn(cloud, ['vantor-vaxo-asks']), ready: questionPanel(false) },
  { route: '/', state: 'assistant-question-text', window: 'main', size: MAIN, signedIn: true, prepare: ({ cloud }) => flagsOn(cloud, ['vantor-vaxo-asks']), ready: questionPanel(true) },
  // Settings, one shot per section.
  { route: '/?settings=1&section=account', state: 'settings-account', window: 'main', size: { width: 1200, height: 1100 }, signedIn: true, ready: testId('settings-account') },
  { route: '/?settings=1&section=preferences', state: 'settings-preferences', window: 'main', size: { width: 1200, height: 1200 }, signedIn: true, ready: testId('settings-language') },
  { route: '/?settings=1&section=schedule', state: 'settings-schedule', window: 'main', size: { width: 1200, height: 1000 }, signedIn: true, ready: testId('schedule-settings-inline') },
  { route: '/?settings=1&section=permissions', state: 'settings-permissions', window: 'main', size: MAIN, signedIn: true, ready: testId('permission-microphone') },
  { route: '/?settings=1&section=integrations', state: 'settings-integrations', window: 'main', size: MAIN, signedIn: true, ready: testId('integration-zoom') },
  { route: '/?settings=1&section=dataPrivacy', state: 'settings-privacy', window: 'main', size: MAIN, signedIn: true, ready: testId('settings-privacy') },
  { route: '/?settings=1&section=archivedClients', state: 'settings-archived', window: 'main', size: MAIN, signedIn: true, ready: testId('settings') },
  { route: '/?settings=1&section=helpCenter', state: 'settings-help', window: 'main', size: MAIN, signedIn: true, ready: testId('settings') },
  {
    route: '/?settings=1&section=preferences',
    state: 'settings-feedback-link',
    window: 'main',
    size: MAIN,
    signedIn: true,
    prepare: ({ cloud }) => flagsOn(cloud, ['vantor-client-feedback']),
    ready: async ({ page }) => {
      await page.getByTestId('settings-feedback-link').getByRole('button').click();
      await page.getByTestId('feedback-message').getByText('/f/', { exact: false }).waitFor();
    },
  },
  { route: '/?settings=1&section=referral', state: 'settings-referral', window: 'main', size: { width: 1200, height: 1100 }, signedIn: true, prepare: referralOn, ready: testId('referral-payouts') },
  {
    route: '/?settings=1&section=referral',
    state: 'settings-payout-editor',
    window: 'main',
    size: MAIN,
    signedIn: true,
    prepare: referralOn,
    ready: async ({ page }) => {
      await page.getByTestId('payout-edit').click();
      await page.getByTestId('payout-value').waitFor();
    },
  },
  { route: '/?settings=1&section=telegram', state: 'settings-telegram', window: 'main', size: MAIN, signedIn: true, prepare: telegramOn, ready: testId('telegram-linked') },
  // The website editor's Statistics and Reviews tabs, with the site switched on and its flags.
  ...['stats', 'reviews'].map((tab) => ({
    route: '/?settings=1&section=site',
    state: `site-${tab}`,
    window: 'main',
    size: { width: 1200, height: tab === 'stats' ? 1900 : 900 },
    signedIn: true,
    prepare: siteOn,
    ready: async ({ page }) => {
      await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
      await page.getByTestId(`site-tab-${tab}`).click();
      if (tab === 'stats') {
        await page.locator('[data-testid="site-stats"][data-state="ready"]').waitFor();
        await page.getByTestId('stats-tile-views').click();
      }
      await page.getByTestId(tab === 'stats' ? 'stats-chart' : 'review-submission').first().waitFor();
    },
  })),
  // The reviews block's screenshot editor on a drawn chat, and a colleague's invitation with its draft built.
  {
    route: '/?settings=1&section=site',
    state: 'site-screenshot-editor',
    window: 'main',
    size: { width: 1200, height: 900 },
    signedIn: true,
    prepare: siteWithBlocks(['reviews']),
    ready: openScreenshotEditor,
  },
  // The stored screenshot in its review, with the button that opens it again.
  {
    route: '/?settings=1&section=site',
    state: 'site-review-screenshot',
    window: 'main',
    size: { width: 1200, height: 900 },
    signedIn: true,
    prepare: siteWithBlocks(['reviews']),
    ready: async ({ page }) => {
      await openScreenshotEditor({ page });
      await page.getByTestId('site-shot-done').click();
      await page.getByTestId('site-shot-editor').waitFor({ state: 'detached' });
      await page.getByTestId('site-review-shot').waitFor();
      await page.waitForFunction(() => document.querySelector('[data-testid="site-review-shot"]')?.complete === true);
      await page.locator('[data-testid="site-review"][data-kind="image"]').scrollIntoViewIfNeeded();
    },
  },
  {
    route: '/?settings=1&section=site',
    state: 'site-colleague-invite',
    window: 'main',
    size: { width: 1200, height: 1300 },
    signedIn: true,
    prepare: siteWithBlocks(['colleagues']),
    ready: async ({ page }) => {
      await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
      await page.getByTestId('site-block-colleagues').locator('.vt-site-block-head').click();
      await page.getByTestId('site-add-colleague').click();
      await page.getByTestId('site-colleague-link').last().fill('https://vantor.app/olga_petrova');
      await page.getByTestId('site-colleague-invite').click();
      await page.getByTestId('site-invite-build').click();
      await page.getByTestId('site-invite-ready').waitFor();
    },
  },
  {
    route: '/?settings=1&section=site',
    state: 'site-colleague-card',
    window: 'main',
    size: { width: 1200, height: 1400 },
    signedIn: true,
    prepare: siteWithBlocks(['colleagues']),
    ready: async ({ page }) => {
      await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
      await page.getByTestId('site-block-colleagues').locator('.vt-site-block-head').click();
      await page.getByTestId('site-add-colleague').click();
      const card = page.getByTestId('site-colleague').last();
      await card.getByTestId('site-colleague-name').fill('Nadia Roos');
      await chooseFromList(card.getByTestId('site-colleague-add-method'), 'cbt');
      await chooseFromList(card.getByTestId('site-colleague-add-method'), 'act');
      await card.getByTestId('site-colleague-method').nth(1).waitFor();
      await card.getByTestId('site-colleague-add-service').click();
      await card.getByTestId('site-colleague-service').waitFor();
    },
  },
  // The office block's photo list with three photos and a refused file under it.
  {
    route: '/?settings=1&section=site',
    state: 'site-photo-list',
    window: 'main',
    size: { width: 1200, height: 1000 },
    signedIn: true,
    prepare: siteWithBlocks(['office']),
    ready: async ({ page }) => {
      await page.locator('[data-testid="site-editor"][data-state="ready"]').waitFor();
      await page.getByTestId('site-block-office').locator('.vt-site-block-head').click();
      const photos = await page.evaluate(() =>
        ['#c9d8cd', '#e8d5c4', '#b9c6dd'].map((color, i) => {
          const c = document.createElement('canvas');
          c.width = 480;
          c.height = 320;
          const g = c.getContext('2d');
          g.fillStyle = color;
          g.fillRect(0, 0, 480, 320);
          g.fillStyle = '#ffffff88';
          g.fillRect(60 + i * 40, 80, 200, 160);
          return c.toDataURL('image/png').split(',')[1];
        }),
      );
      await page.getByTestId('site-office-photos-input').setInputFiles(photos.map((b, i) => ({ name: `room-${i}.png`, mimeType: 'image/png', buffer: Buffer.from(b, 'base64') })));
      await page.getByTestId('site-office-photos').getByTestId('site-photo').nth(2).waitFor();
      await page.getByTestId('site-office-photos-input').setInputFiles([{ name: 'a.gif', mimeType: 'image/gif', buffer: Buffer.from('GIF89a') }]);
      await page.getByTestId('site-photo-problem').waitFor();
      await page.getByTestId('site-office-photos').evaluate((el) => el.scrollIntoView({ block: 'center' }));
    },
  },
  // The main window's one-time announcement of the therapist's website, its preview showing a stand-in site.
  {
    route: '/',
    state: 'site-announce',
    window: 'main',
    size: MAIN,
    signedIn: true,
    prepare: announceDue,
    routes: standInSite,
    ready: async ({ page }) => {
      await page.getByTestId('site-announce').waitFor();
      await page.frameLocator('[data-testid="site-announce-frame"]').locator('h1').waitFor();
      await page.waitForFunction(() => document.querySelector('[data-testid="site-announce-frame"]')?.style.opacity === '1');
    },
  },
  // Insights last: the start state before any statistics, then a seeded month (its clients and
  // sessions would show in the shots above).
  { route: '/?nav=insights', state: 'insights-start', window: 'main', size: MAIN, signedIn: true, ready: testId('insights-start') },
  { route: '/?nav=insights', state: 'insights-full', window: 'main', size: { width: 1200, height: 1700 }, signedIn: true, ready: insightsThen(null) },
  { route: '/?nav=insights', state: 'insights-tile', window: 'main', size: MAIN, signedIn: true, ready: insightsThen('insights-tile-hoursPerWeek') },
];

// --- insights ------------------------------------------------------------------------------------

/** Thirty weekday sessions of two months for three clients, with varied statistics. */
async function seedInsights() {
  const clients = [
    { id: 'shot-ic1', display_name: 'Mira Sol', archived_at: null, is_demo: false },
    { id: 'shot-ic2', display_name: 'Oskar Lind', archived_at: null, is_demo: false },
    { id: 'shot-ic3', display_name: 'Dana Reyes', archived_at: null, is_demo: false },
  ];
  const sessions = [];
  const stats = [];
  for (let i = 0, day = 0; i < 30; day += 1) {
    const ms = Date.now() - day * DAY;
    if ([0, 6].includes(new Date(ms).getUTCDay())) continue;
    const date = new Date(ms).toISOString().slice(0, 10);
    const id = `shot-is${i}`;
    const k = i % 3;
    sessions.push({ id, client_id: clients[k].id, session_date: date, status: 'ready', created_at: `${date}T09:00:00Z` });
    stats.push({
      id: `shot-ins${i}`, session_id: id, status: 'ready', skip_reason: null, duration_seconds: 2700 + (i % 4) * 300,
      stats: {
        sh: [22, 31, 44][k] + (i % 5),
        dc: { o: 5 + (i % 3), c: 3 + k, r: 4 + (i % 2), e: 1 + k, a: k === 2 ? 2 : 0, s: 1, x: 3 },
        dx: { o: [{ time: `1${k}:0${i % 10}`, text: ['What was that like for you?', 'How did your body react?', 'What would you like to be different?'][k] }] },
        mv: [['anxiety', 'feeling'], ['anxiety', k ? 'thought' : 'details'], ['shame', 'feeling'], ['sadness', i % 2 ? 'feeling' : 'plan']],
        mc: [{ theme: 'anxiety', move: 'feeling', time: '14:02', client: 'My chest gets tight before the meetings.', you: 'Let us stay with that tightness for a moment.' }],
      },
    });
    i += 1;
  }
  for (const [table, rows, ownerColumn] of [['clients', clients, 'therapist_id'], ['sessions', sessions, 'therapist_id'], ['session_insights', stats, null]]) {
    await fetch(`${fakeCloudUrl()}/__fake/seed`, { method: 'POST', body: JSON.stringify({ table, email: SEED_EMAIL, rows, ...(ownerColumn ? { ownerColumn } : {}) }) });
  }
}

function insightsThen(tile) {
  return async ({ page }) => {
    await seedInsights();
    await page.reload();
    await page.getByTestId('insights-page').waitFor();
    if (tile) {
      await page.getByTestId(tile).click();
      await page.getByTestId('insights-tile-chart').waitFor();
    } else {
      await page.getByTestId('insights-code-o').getByRole('button').first().click();
    }
  };
}

// --- schedule ------------------------------------------------------------------------------------

const DAY = 86_400_000;

/** Appointments of the current week and a booking request, on the seed account. */
async function seedScheduleWeek() {
  const now = new Date();
  const monday = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()) - ((now.getUTCDay() + 6) % 7) * DAY;
  const key = (ms) => new Date(ms).toISOString().slice(0, 10);
  const appt = (id, day, startMin, name, extra = {}) => ({
    id, kind: 'appointment', client_id: null, client_name: name, date_key: key(monday + day * DAY), start_min: startMin, duration_min: 50,
    status: 'confirmed', mode: 'online', location: null, video_link: 'https://meet.google.com/abc-defg-hij', price: 80, recurrence: null,
    time_zone: 'UTC', session_id: null, deleted_at: null, ...extra,
  });
  const weekly = { kind: 'weekly', every: 1, unit: 'week', weekdays: [], end: 'never', count: 8, untilDateKey: null };
  const rows = {
    clients: [
      { id: 'shot-c1', display_name: 'Anna Karenina', archived_at: null, is_demo: false, created_at: '2000-01-01T00:00:00Z' },
      { id: 'shot-c2', display_name: 'Lev Tolstoy', archived_at: null, is_demo: false, created_at: '2000-01-02T00:00:00Z' },
    ],
    appointments: [
      appt('shot-a1', 0, 600, 'Anna Karenina', { recurrence: weekly }),
      appt('shot-a2', 0, 630, 'Lev Tolstoy'),
      appt('shot-a3', 1, 540, 'Marina Tsvetaeva', { mode: 'offline', location: 'Main street 1', video_link: null }),
      appt('shot-a4', 2, 840, 'Ivan Bunin', { recurrence: weekly }),
      appt('shot-a5', 3, 720, 'Lunch', { kind: 'block', duration_min: 60, price: null, video_link: null }),
      appt('shot-a6', 4, 660, 'Sofia Kovalevskaya', { status: 'pending' }),
    ],
    booking_requests: [
      { id: 'shot-r1', status: 'pending', starts_at: new Date(monday + 3 * DAY + 9 * 3_600_000 + 7 * DAY).toISOString(), duration_min: 50, therapist_time_zone: 'UTC', client_name: 'Olga Request', client_email: 'olga@example.test', client_note: 'Evenings suit me better.', platform: 'zoom', location: null },
    ],
  };
  for (const [table, list] of Object.entries(rows)) {
    await fetch(`${fakeCloudUrl()}/__fake/seed`, { method: 'POST', body: JSON.stringify({ table, email: SEED_EMAIL, rows: list, ownerColumn: 'therapist_id' }) });
  }
}

function scheduleIn(view) {
  return async ({ page }) => {
  await seedScheduleWeek();
  await page.getByTestId('schedule-page').waitFor();
  await page.evaluate(() => {
    window.dispatchEvent(new window.Event('vantor:schedule-changed-here'));
    window.dispatchEvent(new window.Event('focus'));
  });
  await page.getByTestId('requests-badge').waitFor();
  await page.keyboard.press(view[0]);
  await page.getByTestId(`${view}-view`).waitFor();
  };
}

function scheduleThen(key, button, shown) {
  return async ({ page }) => {
    await scheduleIn({ w: 'week', a: 'agenda', m: 'month' }[key])({ page });
    await page.getByTestId(button).click();
    await page.getByTestId(shown).waitFor();
  };
}

// The assistant on a session page in a narrow window (floating dialog): the dock alone, and the
// dialog holding a streamed answer with its citation.
function assistantShots() {
  const READY = '5e55a0e0-26aa-4c1d-9c7e-0000000000a1';
  const NARROW = { width: 1000, height: 760 };
  const onSession = async (page) => {
    await page.waitForFunction(() => !!window.next?.router);
    await page.evaluate((sid) => window.next.router.push({ pathname: '/sessions/[id]', query: { id: sid } }), READY);
    await page.getByTestId('session-page').waitFor();
    await page.locator('.vx-dock .vx-input').waitFor();
  };
  const shot = (state, then) => ({ route: '/sessions/[id]/', state, window: 'main', size: NARROW, signedIn: true, ready: async ({ page }) => {
    await onSession(page);
    await then(page);
  } });
  return [
    shot('assistant-dock', (page) => page.locator('.vx-dock').waitFor()),
    shot('assistant-answer', async (page) => {
      await page.locator('.vx-dock .vx-input').fill('How does the client sleep?');
      await page.keyboard.press('Enter');
      await page.locator('.vx-dialog .vx-cite button:enabled').last().waitFor();
    }),
    // An answer still in progress: the steps read so far, the last one running.
    {
      ...shot('assistant-steps', async (page) => {
        await page.locator('.vx-dock .vx-input').fill('How does the client sleep?');
        await page.keyboard.press('Enter');
        await page.locator('.vx-dialog .vx-step[data-running]').waitFor();
        await page.locator('.vx-dialog .vx-step').nth(1).waitFor();
      }),
      openRequest: true,
      prepare: ({ cloud }) => {
        cloud.hold('ask_session');
        return () => cloud.hold('ask_session', 0);
      },
    },
    shot('assistant-presets', async (page) => {
      await page.locator('.vx-dock .vx-input').fill('/');
      await page.locator('.vx-input-menu').waitFor();
    }),
    // A command typed in the dock: the card asking first, and the card done with its Undo.
    ...[false, true].map((confirmed) => ({
      ...shot(confirmed ? 'assistant-command-done' : 'assistant-command', async (page) => {
        await page.locator('.vx-dock .vx-input').fill('rename this session to Worry window');
        await page.keyboard.press('Enter');
        const card = page.locator('.vx-dialog .vx-card');
        await card.waitFor();
        if (confirmed) {
          await card.getByRole('button').first().click();
          await page.locator('.vx-card[data-status="done"]').waitFor();
        }
      }),
      prepare: ({ cloud }) => {
        const row = cloud.tables.table('sessions').find((r) => r.id === READY);
        const title = row?.title ?? null;
        return flagsOn(cloud, ['vantor-ask-commands'], () => {
          if (row) row.title = title;
        });
      },
    })),
    // A supervision case written from the dock, with its warning under the text.
    {
      ...shot('assistant-supervision', async (page) => {
        await page.locator('.vx-dock .vx-input').fill('prepare a case for supervision about Anna');
        await page.keyboard.press('Enter');
        await page.locator('.vx-dialog .vx-answer-note').waitFor();
      }),
      prepare: ({ cloud }) => flagsOn(cloud, ['vantor-ask-commands', 'vantor-vaxo-skills']),
    },
    // Dictation while the on-device model downloads: the ring on the badge, and the spoken words
    // waiting for the model with its percentage (the stand-in program never answers the stop).
    {
      ...shot('assistant-dictation-model', async (page) => {
        // The stand-in refuses the preparation first; the progress sent after it is what shows.
        await page.locator('.vx-dictate-badge:not(.vx-model-ring)').waitFor();
        await page.evaluate(() => {
          const fake = window.__VANTOR_FAKE__;
          fake.setCommand('dictation_start', null);
          fake.setCommand('dictation_stop', () => new Promise(() => undefined));
          fake.programEmit('vantor-dictation-progress', { pct: 42, ready: false, failed: false });
        });
        await page.locator('.vx-model-ring').click();
        await page.locator('.vx-dictate-stop').click();
        await page.locator('.vx-model-bar').waitFor();
      }),
      prepare: ({ cloud }) => flagsOn(cloud, ['vantor-dictation', 'vantor-dictation-windows']),
    },
    // News in the strip: the start-at-login tip after a caught call, once the launch quiet is over.
    shot('assistant-news', async (page) => {
      await page.evaluate(() => {
        localStorage.setItem('vantor:vaxo-first-note', '1');
        localStorage.setItem('vantor:vaxo-call-caught', String(Date.now()));
        window.__VANTOR_FAKE__.patchState({ login: { detection: true, autostart: false } });
      });
      await page.reload();
      await onSession(page);
      // The tip's action button (the strip's own buttons carry labels); any locale.
      await page.locator('.vx-strip button:not([aria-label])').first().waitFor({ timeout: 60_000 });
    }),
  ];
}

function sessionShots() {
  const READY = '5e55a0e0-26aa-4c1d-9c7e-0000000000a1';
  const PROCESSING = '5e55a0e0-26aa-4c1d-9c7e-0000000000b2';
  const FAILED = '5e55a0e0-26aa-4c1d-9c7e-0000000000c3';
  const open = (id, query, then) => async ({ page }) => {
    await page.waitForFunction(() => !!window.next?.router);
    await page.evaluate(([sid, q]) => window.next.router.push({ pathname: '/sessions/[id]', query: { id: sid, ...q } }), [id, query]);
    await page.getByTestId('session-page').waitFor();
    if (then) await then(page);
  };
  const shot = (state, id, query, then) => ({ route: '/sessions/[id]/', state, window: 'main', size: MAIN, signedIn: true, ready: open(id, query, then) });
  return [
    shot('summary', READY, {}, (page) => page.getByTestId('summary-block').first().waitFor()),
    shot('transcript', READY, { tab: 'transcript', find: 'worry' }, (page) => page.getByTestId('transcript-turn').first().waitFor()),
    shot('note', READY, { tab: 'note' }, (page) => page.getByTestId('free-notes').waitFor()),
    shot('share', READY, { share: 'client' }, (page) => page.getByTestId('share-editor').waitFor()),
    shot('palette', READY, {}, async (page) => {
      await page.getByTestId('summary-block').first().waitFor();
      await page.keyboard.press('Control+k');
      await page.getByRole('dialog').waitFor();
    }),
    shot('more-actions', READY, {}, async (page) => {
      await page.getByTestId('summary-block').first().waitFor();
      await page.getByTestId('more-actions').click();
      await page.getByRole('menu').waitFor();
    }),
    shot('processing', PROCESSING, {}, (page) => page.getByTestId('processing-panel').waitFor()),
    shot('failed', FAILED, { tab: 'transcript' }, (page) => page.getByRole('button', { name: /./ }).first().waitFor()),
  ];
}
