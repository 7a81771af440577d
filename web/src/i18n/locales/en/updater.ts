export const updater = {
  readyToast: (version: string) => `Vantor v${version} is ready to install.`,
  downloading: 'Update is downloading in the background.',
  downloadDeferred: 'Update found. Vantor will download it after recording stops.',
  failed: 'Update failed. Please try again later.',
  upToDate: 'Vantor is up to date.',
  unsupported: 'Updates are available in the Vantor desktop app.',
  available: (version: string) => `Vantor v${version} is available`,
  installBusy: 'Wait for the recording and upload to finish, then update Vantor.',
  installing: 'Installing update…',
  noticeTitle: (version: string) => `Vantor v${version} is ready`,
  installAction: 'Update & restart',
  getItAt: (site: string) => `Download the new version from ${site}.`,
  downloadAction: 'Download',
};

export type UpdaterStrings = typeof updater;
