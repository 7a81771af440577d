import type { AboutDialogStrings } from '../en/aboutDialog';

export const aboutDialog: AboutDialogStrings = {
  title: 'Vantor (Windows)',
  titleMac: 'Vantor (macOS)',
  titleLinux: 'Vantor (Linux)',
  webTitle: 'Vantor (Web)',
  closeLabel: 'Fechar',
  versionLabel: (version: string, build: string) => `Versão ${version} (${build})`,
  copiedVersion: 'Versão copiada para a área de transferência',
};
