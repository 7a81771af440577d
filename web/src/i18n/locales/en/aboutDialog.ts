export const aboutDialog = {
  title: 'Vantor (Windows)',
  titleMac: 'Vantor (macOS)',
  titleLinux: 'Vantor (Linux)',
  webTitle: 'Vantor (Web)',
  closeLabel: 'Close',
  versionLabel: (version: string, build: string) => `Version ${version} (${build})`,
  copiedVersion: 'Copied version to clipboard',
};

export type AboutDialogStrings = typeof aboutDialog;
