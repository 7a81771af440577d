// The developer preview of the site announcement: the dialog for a given username at once, with
// nothing read from or written to the service.
import { useState } from 'react';
import type { Strings } from '@/i18n';
import { PRODUCT_SITE } from '@/lib/productSite';
import { publicAddress } from '../lib/addresses';
import { type AnnouncePreview, primaryAction } from '../lib/announce';
import { SiteAnnouncement } from './SiteAnnouncement';

export interface SiteAnnouncePreviewProps {
  strings: Strings;
  siteHost?: string;
  preview: AnnouncePreview;
}

export function SiteAnnouncePreview({ strings, siteHost, preview }: SiteAnnouncePreviewProps) {
  const [open, setOpen] = useState(true);
  const [photoAdded, setPhotoAdded] = useState(false);
  const [previewKey, setPreviewKey] = useState(0);
  if (!open) return null;
  // The gift is shown as it looks once the note is ready: the photo is the next step.
  const primary = primaryAction(preview.gift ? { waiting: true, noteReady: true, photoAdded } : null);
  return (
    <SiteAnnouncement
      strings={strings}
      address={publicAddress(siteHost ?? PRODUCT_SITE, preview.username)}
      source={preview.gift ? 'gift' : 'auto'}
      primary={primary}
      previewKey={previewKey}
      report={false}
      onClose={() => setOpen(false)}
      onConfigure={() => setOpen(false)}
      onAddPhoto={async () => {
        setPhotoAdded(true);
        setPreviewKey((k) => k + 1);
        return true;
      }}
    />
  );
}
