// Every page and state "npm run shots" renders, in light and dark. A page's issue adds its states here.
//
// route        the address opened (query included), as the program opens it
// state        a short name for the file: <route>--<state>--<mode>.png
// window       the program's window label the page runs in ("main", "tray", "widget", ...)
// size         the window's size in CSS pixels
// signedIn     the seed account's session is in the program's store (see fakes/cloud/seed.mjs)
// transparent  the window has no background of its own (the PNG keeps the transparency)
// ready        async ({ page }) => void: brings the page into the state and waits until it shows it
export const MAIN = { width: 1200, height: 800 };
const WIDGET = { width: 360, height: 160 };
const SMALL = { width: 400, height: 520 };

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

export const SHOTS = [
  { route: '/', state: 'sign-in', window: 'main', size: MAIN, ready: testId('auth-providers') },
  { route: '/?auth_screen=email', state: 'email', window: 'main', size: MAIN, ready: testId('auth-email') },
  { route: '/', state: 'about', window: 'main', size: MAIN, ready: menuAction({ action: 'about' }, 'about-dialog') },
  { route: '/', state: 'home', window: 'main', size: MAIN, signedIn: true, ready: testId('session-row') },
  { route: '/active-session/', state: 'initial', window: 'main', size: MAIN, signedIn: true, ready: testId('page') },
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
  { route: '/tray/', state: 'initial', window: 'tray', size: SMALL, signedIn: true, ready: testId('page') },
  { route: '/overlay/', state: 'initial', window: 'overlay', size: { width: 420, height: 220 }, signedIn: true, ready: testId('page') },
  {
    route: '/privacy-reminder-toast/',
    state: 'initial',
    window: 'privacy-reminder-toast',
    size: { width: 380, height: 140 },
    ready: testId('page'),
  },
  { route: '/vaxo-chat/', state: 'initial', window: 'vaxo-chat', size: SMALL, signedIn: true, ready: testId('page') },
  { route: '/sessions/[id]/', state: 'initial', window: 'main', size: MAIN, signedIn: true, ready: testId('page') },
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
  { route: '/create/', state: 'initial', window: 'main', size: MAIN, ready: testId('page') },
  { route: '/parsing/', state: 'initial', window: 'main', size: MAIN, ready: testId('page') },
  { route: '/admin/', state: 'initial', window: 'main', size: MAIN, signedIn: true, ready: testId('page') },
  { route: '/auth/callback/', state: 'initial', window: 'main', size: MAIN, ready: async ({ page }) => page.locator('main').first().waitFor() },
  // Main window: sidebar, client dialog, palette, archived clients.
  { route: '/?addClient=1', state: 'client-dialog', window: 'main', size: MAIN, signedIn: true, ready: testId('client-dialog') },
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
];
