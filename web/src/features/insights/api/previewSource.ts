// The insights view's preview mode: seeded sessions and skills kept in memory instead of the service.
import type { Mark } from '../lib/marks';
import { type PreviewMode, previewSessions, previewSkillsSource } from '../lib/preview';
import type { InsightsDataSource } from '../components/useInsights';
import type { SkillsSource } from './service';

export type InsightsPreview = { mode: PreviewMode; skills: 'normal' | 'states' };

/** The developer preview's insights screens and what each shows. */
const SCREENS: Record<string, InsightsPreview> = {
  insights: { mode: 'full', skills: 'normal' },
  insights_start: { mode: 'start', skills: 'normal' },
  insights_partial: { mode: 'partial', skills: 'normal' },
  insights_skills: { mode: 'full', skills: 'states' },
};

export function insightsPreviewFor(screen: string | null | undefined): InsightsPreview | null {
  return (screen && Object.hasOwn(SCREENS, screen) ? SCREENS[screen] : null) ?? null;
}

/** Display-only sample clients of the preview. */
export const PREVIEW_CLIENTS: ReadonlyArray<{ id: string; name: string }> = [
  'Mira L.', 'Oskar T.', 'Lena V.', 'Tomas R.', 'Anika S.', 'Jonas B.', 'Sofia M.', 'Elias K.', 'Nora P.',
  'Viktor H.', 'Ida F.', 'Milo D.', 'Ksenia A.', 'Pavel G.', 'Rosa N.', 'Hugo W.', 'Alma C.', 'Ilya Z.',
].map((name, i) => ({ id: `preview-client-${i + 1}`, name }));

export interface PreviewData {
  insights: InsightsDataSource;
  skills: SkillsSource;
}

/** Sessions of the preview for these clients and this moment, and their skills; marks last as long as the data. */
export function previewData(preview: InsightsPreview, clientIds: readonly string[], now: Date): PreviewData {
  const sessions = previewSessions(clientIds, preview.mode, now);
  let marks: Mark[] = [];
  const src = previewSkillsSource(sessions, preview.skills);
  return {
    insights: {
      load: async () => ({ rows: sessions, marks: [...marks] }),
      storeMark: async (mark, reject) => {
        marks = marks.filter((m) => m.sessionId !== mark.sessionId || m.exampleKey !== mark.exampleKey);
        if (reject) marks.push(mark);
      },
    },
    skills: {
      methods: async () => src.methods,
      weeks: async (skill, _group, from, to) => src.weeks(skill, from, to),
      episodes: async (skill, from, to) => src.episodes(skill, from, to),
      markEpisode: async (episode, reject) => src.mark(episode.id, reject),
      retry: async () => src.retry(),
    },
  };
}
