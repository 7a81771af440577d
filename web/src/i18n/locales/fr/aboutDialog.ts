import type { AboutDialogStrings } from '../en/aboutDialog';

export const aboutDialog: AboutDialogStrings = {
  title: 'Vantor (Windows)',
  titleMac: 'Vantor (macOS)',
  titleLinux: 'Vantor (Linux)',
  webTitle: 'Vantor (Web)',
  closeLabel: 'Fermer',
  versionLabel: (version: string, build: string) => `Version ${version} (${build})`,
  copiedVersion: 'Version copiée dans le presse-papiers',
};
