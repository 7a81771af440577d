// What the session page reports about its use: openings, copies, exports and citations.
import { track } from '@/analytics';

const SURFACE = 'session_page';

/** Opening a session with its note; the example session reports under its own name. */
export function reportOpened(s: { is_demo: boolean | null; note_status: string | null; status: string | null }, hasTranscript: boolean): void {
  track(s.is_demo ? 'demo_note_viewed' : 'note_draft_viewed', { surface: SURFACE, note_status: s.note_status ?? 'none', status: s.status ?? 'none', has_transcript: hasTranscript });
}

export function reportCopied(content: 'summary' | 'section', chars: number): void {
  track('content_copied', { surface: SURFACE, content, chars });
}

export function reportExported(format: 'pdf' | 'markdown'): void {
  track('pdf_exported', { surface: SURFACE, format });
}

/** A cited turn opened from a point's sources, or from a link that named the turn. */
export function reportCitationOpened(via: 'point' | 'link'): void {
  track('citation_opened', { surface: SURFACE, via });
}

export function reportFlagShown(count: number): void {
  track('trust_flag_shown', { surface: SURFACE, count });
}

export function reportFlagHintDismissed(): void {
  track('trust_flag_hint_dismissed', { surface: SURFACE });
}

export function reportPointRemoved(source: string): void {
  track('note_point_removed', { surface: SURFACE, source });
}
