// The site announcement wired to the cloud service, the program's drafts and the profile photo.
import type { SupabaseClient } from '@supabase/supabase-js';
import { useMemo } from 'react';
import { type TherapistPhotoPatch, saveTherapistPhoto } from '@/features/account';
import { markNotified, wasNotified } from '@/features/noteReady';
import { latestRecordingDraft, listDraftViews } from '@/features/recording';
import type { Strings } from '@/i18n';
import { PRODUCT_SITE } from '@/lib/productSite';
import { markAnnounceSeen, readAnnounceRecord, readAnnounceSite, readNoteStatus } from '../api/announce';
import { canvasCodec, preparePhoto } from '../lib/preparePhoto';
import { type AnnounceDeps, SiteAnnouncementHost } from './SiteAnnouncementHost';

export interface SiteAnnouncementMountProps {
  strings: Strings;
  client: SupabaseClient;
  userId: string;
  active: boolean;
  blocked: boolean;
  onOpenSettings: () => void;
  onOpenSession: (sessionId: string) => void;
  onPhotoSaved: (patch: TherapistPhotoPatch) => void;
  siteHost?: string;
}

/** The gift tells of a ready note only when the note-ready alerts have not, and records that it did. */
export function claimNoteAnnouncement(sessionId: string): boolean {
  if (wasNotified(sessionId)) return false;
  markNotified([sessionId]);
  return true;
}

export function SiteAnnouncementMount(p: SiteAnnouncementMountProps) {
  const { client, userId, onPhotoSaved } = p;
  const deps = useMemo<AnnounceDeps>(
    () => ({
      readRecord: () => readAnnounceRecord(client, userId),
      // Only the program has drafts; in a browser nothing records in the background.
      recording: async () => latestRecordingDraft(await listDraftViews()) !== null,
      readSite: () => readAnnounceSite(client, userId),
      markSeen: () => markAnnounceSeen(client, userId, new Date().toISOString()),
      noteStatus: (id) => readNoteStatus(client, id),
      claimNoteAnnouncement,
      uploadPhoto: async (file) => {
        const patch = await saveTherapistPhoto(client, userId, await preparePhoto(file, canvasCodec), Date.now());
        if (patch) onPhotoSaved(patch);
        return patch !== null;
      },
      now: Date.now,
    }),
    [client, userId, onPhotoSaved],
  );
  return (
    <SiteAnnouncementHost
      strings={p.strings}
      siteHost={p.siteHost ?? PRODUCT_SITE}
      active={p.active}
      blocked={p.blocked}
      deps={deps}
      onOpenSettings={p.onOpenSettings}
      onOpenSession={p.onOpenSession}
    />
  );
}
