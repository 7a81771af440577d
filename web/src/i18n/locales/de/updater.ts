import type { UpdaterStrings } from '../en/updater';

export const updater: UpdaterStrings = {
  readyToast: (version: string) => `Vantor v${version} ist bereit zur Installation.`,
  downloading: 'Das Update wird im Hintergrund heruntergeladen.',
  downloadDeferred: 'Update gefunden. Vantor lädt es nach dem Ende der Aufnahme herunter.',
  failed: 'Das Update ist fehlgeschlagen. Bitte später erneut versuchen.',
  upToDate: 'Vantor ist auf dem neuesten Stand.',
  unsupported: 'Updates gibt es in der Vantor-Desktop-App.',
  available: (version: string) => `Vantor v${version} ist verfügbar`,
  installBusy: 'Warten Sie, bis Aufnahme und Upload abgeschlossen sind, und aktualisieren Sie dann Vantor.',
  installing: 'Update wird installiert…',
  noticeTitle: (version: string) => `Vantor v${version} ist bereit`,
  installAction: 'Aktualisieren & neu starten',
  getItAt: (site: string) => `Laden Sie die neue Version von ${site} herunter.`,
  downloadAction: 'Herunterladen',
};
