import type { AboutDialogStrings } from '../en/aboutDialog';

export const aboutDialog: AboutDialogStrings = {
  title: 'Vantor (Windows)',
  titleMac: 'Vantor (macOS)',
  titleLinux: 'Vantor (Linux)',
  webTitle: 'Vantor (Web)',
  closeLabel: 'Schließen',
  versionLabel: (version: string, build: string) => `Version ${version} (${build})`,
  copiedVersion: 'Version in die Zwischenablage kopiert',
};
