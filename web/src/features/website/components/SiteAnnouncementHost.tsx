// Decides when the main window shows the site announcement: once, automatically, for a therapist
// whose site is ready; or as a gift from the first-analysis flow, which may wait for a note.
import { useEffect, useRef, useState } from 'react';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { giveSiteGift, SITE_GIFT_EVENT, type GiftRequest } from '@/lib/siteGift';
import type { AnnounceSite } from '../api/announce';
import { publicAddress } from '../lib/addresses';
import { type AnnounceRecord, NOTE_POLL_MS, NOTE_TOAST_MS, announceDue, primaryAction, siteShowable } from '../lib/announce';
import { type AnnounceSource, SiteAnnouncement } from './SiteAnnouncement';

export { SITE_GIFT_EVENT, giveSiteGift };
export type { GiftRequest };

export interface AnnounceDeps {
  readRecord: () => Promise<AnnounceRecord | null>;
  /** A recording is running now. */
  recording: () => Promise<boolean>;
  readSite: () => Promise<AnnounceSite>;
  markSeen: () => Promise<void>;
  noteStatus: (sessionId: string) => Promise<string | null>;
  /**
   * Claims the telling of a ready note: true and remembered as told when no alert has told of this
   * session yet, false when one has (the note-ready alerts keep the same record).
   */
  claimNoteAnnouncement: (sessionId: string) => boolean;
  /** Stores the image as the therapist's photo; false when that failed. */
  uploadPhoto: (file: File) => Promise<boolean>;
  now: () => number;
}

export interface SiteAnnouncementHostProps {
  strings: Strings;
  siteHost: string;
  /** The site feature is on and visible to this therapist. */
  active: boolean;
  /** Another dialog (the welcome) holds the window. */
  blocked: boolean;
  deps: AnnounceDeps;
  onOpenSettings: () => void;
  onOpenSession: (sessionId: string) => void;
}

interface Shown {
  source: AnnounceSource;
  address: string;
  waitFor: GiftRequest['waitFor'] | null;
  noteReady: boolean;
  photoAdded: boolean;
  previewKey: number;
}

export function SiteAnnouncementHost(p: SiteAnnouncementHostProps) {
  const [shown, setShown] = useState<Shown | null>(null);
  const tried = useRef(false);
  const latest = useRef(p);
  latest.current = p;

  const show = (source: AnnounceSource, username: string, waitFor: Shown['waitFor']) => {
    const { deps, siteHost } = latest.current;
    setShown({ source, address: publicAddress(siteHost, username), waitFor, noteReady: false, photoAdded: false, previewKey: 0 });
    track('site_announce_shown', { source });
    // The dialog is shown either way; a failed mark only means it may be offered again on another day.
    void deps.markSeen().catch(() => undefined);
  };

  // The automatic announcement: tried once per page load, given up while another dialog is open.
  useEffect(() => {
    if (!p.active || tried.current) return;
    tried.current = true;
    if (p.blocked) return;
    let live = true;
    void (async () => {
      const { deps } = latest.current;
      try {
        const record = await deps.readRecord();
        if (!record || (await deps.recording()) || !announceDue(record, deps.now())) return;
        const site = await deps.readSite();
        if (!live || latest.current.blocked || !siteShowable(site.username, site.enabled)) return;
        show('auto', site.username?.trim() ?? '', null);
      } catch {
        // Nothing to announce when the records cannot be read; the next page load tries again.
      }
    })();
    return () => {
      live = false;
    };
  }, [p.active, p.blocked]);

  // The gift from the first-analysis flow.
  useEffect(() => {
    const onGift = (e: Event) => {
      e.preventDefault();
      const waitFor = (e as CustomEvent<GiftRequest>).detail?.waitFor ?? null;
      void latest.current.deps
        .readSite()
        .then((site) => {
          if (siteShowable(site.username, site.enabled)) show('gift', site.username?.trim() ?? '', waitFor);
          else latest.current.onOpenSettings();
        })
        .catch(() => latest.current.onOpenSettings());
    };
    window.addEventListener(SITE_GIFT_EVENT, onGift);
    return () => window.removeEventListener(SITE_GIFT_EVENT, onGift);
  }, []);

  // A gift waiting for its note looks every 4 s; once ready it offers the photo and says so once.
  const waitingId = shown?.waitFor && !shown.noteReady ? shown.waitFor.sessionId : null;
  const waitingName = shown?.waitFor?.clientName ?? '';
  useEffect(() => {
    if (!waitingId) return;
    const timer = setInterval(() => {
      void latest.current.deps.noteStatus(waitingId).then((status) => {
        if (status !== 'ready') return;
        setShown((s) => (s && s.waitFor?.sessionId === waitingId ? { ...s, noteReady: true } : s));
        if (!latest.current.deps.claimNoteAnnouncement(waitingId)) return;
        const t = latest.current.strings.siteAnnounce;
        showToast({
          key: `note-ready:${waitingId}`,
          message: t.noteReady(waitingName),
          durationMs: NOTE_TOAST_MS,
          actions: [
            {
              label: t.openNote,
              onClick: () => {
                track('site_announce_action', { action: 'open_note', source: 'gift' });
                latest.current.onOpenSession(waitingId);
              },
            },
          ],
        });
      });
    }, NOTE_POLL_MS);
    return () => clearInterval(timer);
  }, [waitingId, waitingName]);

  if (!shown) return null;
  return (
    <SiteAnnouncement
      strings={p.strings}
      address={shown.address}
      source={shown.source}
      primary={primaryAction(shown.source === 'gift' ? { waiting: shown.waitFor !== null, noteReady: shown.noteReady, photoAdded: shown.photoAdded } : null)}
      previewKey={shown.previewKey}
      onClose={() => setShown(null)}
      onConfigure={() => {
        setShown(null);
        p.onOpenSettings();
      }}
      onAddPhoto={async (file) => {
        const ok = await p.deps.uploadPhoto(file).catch(() => false);
        if (ok) setShown((s) => (s ? { ...s, photoAdded: true, previewKey: s.previewKey + 1 } : s));
        return ok;
      }}
    />
  );
}
