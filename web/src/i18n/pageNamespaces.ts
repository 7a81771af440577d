// The dictionary namespaces each small window renders. Pages not listed take whole dictionaries;
// a listed page that reaches an unlisted namespace fails loudly (see getStrings).
import type { Strings } from './locales/en';
import { trimPath } from '@/lib/routes';

export type Namespace = keyof Strings;

// Every page: the busy frame, the offline notice and the texts of the program bridge.
const FRAME: readonly Namespace[] = ['loading', 'connectivityOffline', 'errors', 'locale'];
// The recording controls shared by the tray, the widgets and the meeting overlay.
const RECORDING: readonly Namespace[] = [...FRAME, 'tray', 'quickStart', 'activeSession', 'options', 'privacyReminder', 'main'];

const PAGES: Record<string, readonly Namespace[]> = {
  '/tray': [...RECORDING, 'meetingOverlay'],
  '/widget': [...RECORDING, 'recordingBackground'],
  '/widget-lite': [...RECORDING, 'recordingBackground'],
  '/overlay': [...RECORDING, 'meetingOverlay'],
  '/privacy-reminder-toast': [...FRAME, 'privacyReminder'],
};

/** A page's namespaces by its path; null for a page that takes every one. */
export function namespacesFor(path: string): readonly Namespace[] | null {
  return PAGES[trimPath(path)] ?? null;
}
