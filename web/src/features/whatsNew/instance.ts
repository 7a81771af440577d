// The main window's single release-notes controller.
import { WhatsNewController } from './lib/controller';
import { fetchReleaseNotes } from './lib/releaseNotes';
import { RUNNING_VERSION } from '@/lib/versions';
import { getStrings, readStoredLocale, type Locale } from '@/i18n';
import { assistantHostsToasts, showToast } from '@/lib/toast';

let controller: WhatsNewController | null = null;
let currentLocale: () => Locale = () => readStoredLocale() ?? 'en';

export function setWhatsNewLocale(get: () => Locale): void {
  currentLocale = get;
}

export function getWhatsNew(): WhatsNewController {
  if (controller) return controller;
  controller = new WhatsNewController({
    runningVersion: RUNNING_VERSION,
    loadNotes: () => fetchReleaseNotes(),
    locale: () => currentLocale(),
    strings: () => getStrings(currentLocale()),
    showToast,
    assistantHostsToasts,
  });
  return controller;
}
