import type { AboutDialogStrings } from '../en/aboutDialog';

export const aboutDialog: AboutDialogStrings = {
  title: 'Vantor (Windows)',
  titleMac: 'Vantor (macOS)',
  titleLinux: 'Vantor (Linux)',
  webTitle: 'Vantor (веб)',
  closeLabel: 'Закрити',
  versionLabel: (version: string, build: string) => `Версія ${version} (${build})`,
  copiedVersion: 'Версію скопійовано',
};
