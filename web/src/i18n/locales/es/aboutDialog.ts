import type { AboutDialogStrings } from '../en/aboutDialog';

export const aboutDialog: AboutDialogStrings = {
  title: 'Vantor (Windows)',
  titleMac: 'Vantor (macOS)',
  titleLinux: 'Vantor (Linux)',
  webTitle: 'Vantor (Web)',
  closeLabel: 'Cerrar',
  versionLabel: (version: string, build: string) => `Versión ${version} (${build})`,
  copiedVersion: 'Versión copiada al portapapeles',
};
