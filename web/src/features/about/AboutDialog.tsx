import { useEffect, useState } from 'react';
import type { Strings } from '@/i18n';
import { isDesktopShell, platformBranch } from '@/desktop/shell';
import { loadOsPlugin } from '@/desktop/plugins';
import { RUNNING_VERSION } from '@/lib/versions';
import { Button } from '@/ui/Button';
import { Dialog, DialogContent, DialogTitle } from '@/ui/Dialog';

async function copyText(text: string): Promise<void> {
  if (navigator.clipboard?.writeText) {
    await navigator.clipboard.writeText(text);
    return;
  }
  const area = document.createElement('textarea');
  area.value = text;
  area.readOnly = true;
  area.style.position = 'fixed';
  area.style.opacity = '0';
  document.body.appendChild(area);
  area.select();
  document.execCommand('copy');
  area.remove();
}

/** Title by the platform the program reports. */
export function AboutDialog({ strings, onClose }: { strings: Strings; onClose: () => void }) {
  const a = strings.aboutDialog;
  const [copied, setCopied] = useState(false);
  const line = a.versionLabel(RUNNING_VERSION, RUNNING_VERSION);
  const [reported, setReported] = useState<string | null>(null);
  useEffect(() => {
    if (!isDesktopShell()) return;
    void loadOsPlugin().then((os) => os?.platform().then(setReported, () => undefined));
  }, []);
  const branch = platformBranch(reported);
  // Inside the program the platform's name waits for the program's answer: a Linux user must not
  // first read another platform's name.
  const title =
    branch === 'web'
      ? a.webTitle
      : reported === null
        ? strings.brand.name
        : branch === 'macos'
          ? a.titleMac
          : reported === 'linux'
            ? a.titleLinux
            : a.title;
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent data-testid="about-dialog" aria-describedby={undefined}>
        <img className="vt-app-mark" src="/icon-32.png" alt="" width={32} height={32} />
        <DialogTitle>{title}</DialogTitle>
        <button
          type="button"
          className="vt-link-button"
          onClick={() =>
            void copyText(line).then(() => {
              setCopied(true);
              setTimeout(() => setCopied(false), 1000);
            })
          }
        >
          {copied ? a.copiedVersion : line}
        </button>
        <Button variant="outline" onClick={onClose}>
          {a.closeLabel}
        </Button>
      </DialogContent>
    </Dialog>
  );
}
