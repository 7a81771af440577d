// The main window's single update controller, wired to the program.
import { UpdateController } from './lib/controller';
import { invokeOr, isDesktopShell, isMainWindow } from '@/desktop';
import { loadOpenerPlugin, loadProcessPlugin, loadUpdaterPlugin } from '@/desktop/plugins';
import { getStrings, readStoredLocale } from '@/i18n';
import { assistantHostsToasts, hideToast, showToast } from '@/lib/toast';
import { PRODUCT_SITE, PRODUCT_SITE_HOST } from '@/lib/productSite';
import { getWhatsNew } from '@/features/whatsNew';
import { listDraftViews } from '@/features/recording';

let controller: UpdateController | null = null;
let currentLocale: () => string = () => readStoredLocale() ?? 'en';

export function setUpdaterLocale(get: () => string): void {
  currentLocale = get;
}

async function updater() {
  const u = await loadUpdaterPlugin();
  if (!u) throw new Error('updater unavailable');
  return u;
}

export function getUpdateController(): UpdateController {
  if (controller) return controller;
  controller = new UpdateController({
    supported: () => isDesktopShell() && isMainWindow(),
    check: async () => (await updater()).check(),
    download: async (version, onEvent) => (await updater()).download(version, onEvent),
    install: async (version) => (await updater()).install(version),
    relaunch: async () => {
      const p = await loadProcessPlugin();
      if (!p) throw new Error('process unavailable');
      await p.relaunch();
    },
    listDrafts: listDraftViews,
    recordingClock: () => invokeOr('recording_clock', undefined, null),
    strings: () => getStrings((currentLocale() as never) ?? 'en'),
    showToast,
    hideToast,
    assistantHostsToasts,
    releaseNotesCheck: (version) => void getWhatsNew().check(version),
    downloadSite: PRODUCT_SITE_HOST,
    openDownloadSite: () =>
      void loadOpenerPlugin()
        .then((opener) => opener?.openUrl(PRODUCT_SITE))
        .catch(() => undefined),
    log: (m) => console.warn(m),
    now: () => Date.now(),
  });
  return controller;
}
