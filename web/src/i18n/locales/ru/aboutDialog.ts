import type { AboutDialogStrings } from '../en/aboutDialog';

export const aboutDialog: AboutDialogStrings = {
  title: 'Vantor (Windows)',
  titleMac: 'Vantor (macOS)',
  titleLinux: 'Vantor (Linux)',
  webTitle: 'Vantor (веб)',
  closeLabel: 'Закрыть',
  versionLabel: (version: string, build: string) => `Версия ${version} (${build})`,
  copiedVersion: 'Версия скопирована',
};
