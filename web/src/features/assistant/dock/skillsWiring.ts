// The skills in the main window: the schedule snapshot and writes of the signed-in user, the booking
// link, the clipboard and the recording start the pages use.
import type { SupabaseClient } from '@supabase/supabase-js';
import { isDesktopShell } from '@/desktop';
import { getStrings, type Locale } from '@/i18n';
import { PRODUCT_SITE } from '@/lib/productSite';
import { missingRecordingPermission } from '@/features/permissions';
import { startErrorMessage, startRecording, type BrowserRoad } from '@/features/recording';
import type { Resolver } from '../commands/types';
import { CloudBookingLinks } from '../skills/bookingLink';
import { copyPending } from '../skills/clipboard';
import type { ScheduleDeps } from '../skills/scheduleOps';
import { createSkillsResolver, type RecordingDeps, type SkillsDeps } from '../skills/skillsResolver';
import { ScheduleSnapshot } from '../skills/snapshot';

/** The browser's recording road and its gate; the shell hands them in, loaded on first use. */
export interface BrowserRecording {
  road: BrowserRoad;
  /** False when the page can neither record nor hand off (the gate then shows its dialog). */
  possible: () => Promise<boolean>;
}

export interface PageSkillsDeps {
  cloud: () => SupabaseClient | null;
  userId: string;
  locale: () => Locale;
  track: (event: string, props: Record<string, unknown>) => void;
  /** The user's schedule section switch. */
  scheduleOn: () => boolean;
  /** The browser's recording road; without it a browser start is refused. */
  browser?: () => Promise<BrowserRecording>;
}

export interface PageSkills {
  resolver: Resolver;
  deps: SkillsDeps;
  /** The schedule writes of the signed-in user, or null while there is no cloud client. */
  schedule: () => ScheduleDeps | null;
  /** Drops the schedule snapshot and the booking-link cache. */
  reset: () => void;
}

/** The recording start of the main window: the hand-off gate, the permission check, the start call. */
export function pageRecording(locale: () => Locale, browser?: () => Promise<BrowserRecording>): RecordingDeps {
  return {
    // In a browser that cannot record itself the gate shows the hand-off dialogs.
    elsewhere: async () => !!browser && !(await (await browser()).possible()),
    missingAccess: async () => (await missingRecordingPermission())?.kind ?? null,
    start: async (client, kind, source) => {
      // The program's own start ignores the road.
      await startRecording(client, kind, source, browser ? { browserRoad: (await browser()).road } : {});
    },
    errorText: (e) => startErrorMessage(e, getStrings(locale())),
  };
}

export function pageSkills(d: PageSkillsDeps): PageSkills {
  const snapshot = new ScheduleSnapshot(d.cloud, d.scheduleOn);
  let links: { cloud: SupabaseClient; links: CloudBookingLinks } | null = null;
  const schedule = (): ScheduleDeps | null => {
    const cloud = d.cloud();
    if (!cloud) return null;
    return { cloud, userId: d.userId, now: Date.now, useCache: isDesktopShell(), reloadSnapshot: () => void snapshot.reload() };
  };
  const deps: SkillsDeps = {
    snapshot,
    userId: async () => d.userId,
    schedule: async () => schedule(),
    bookingLinks: async () => {
      const cloud = d.cloud();
      if (!cloud) return null;
      // One lookup cache per cloud client, so the link found in the background is the one copied.
      if (links?.cloud !== cloud) links = { cloud, links: new CloudBookingLinks(cloud, d.userId, PRODUCT_SITE) };
      return links.links;
    },
    copy: (text) => copyPending(text),
    recording: pageRecording(d.locale, d.browser),
    track: d.track,
  };
  return {
    resolver: createSkillsResolver(deps),
    deps,
    schedule,
    reset: () => {
      snapshot.reset();
      links = null;
    },
  };
}
