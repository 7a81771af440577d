// The portrait's block catalog as data: universal blocks, each method's lens blocks, what a method
// hides, and how stored preferences become one client's layout.

export type BlockGroup = 'safety' | 'universal' | 'lens';
export type BlockWidth = 'full' | 'half';

export interface CatalogEntry {
  blockKey: string;
  group: BlockGroup;
  defaultEnabled: boolean;
  defaultSortOrder: number;
  locked: boolean;
  liveFromNotes: boolean;
  autoAdd: boolean;
  manualEntry: boolean;
  methodologySlug?: string;
}

export interface PreferenceRow {
  blockKey: string;
  methodologyId: string | null;
  enabled: boolean;
  sortOrder: number;
  width: BlockWidth;
  added: boolean;
}

export interface MethodRef {
  slug: string;
  id: string;
}

type Flag = 'locked' | 'liveFromNotes' | 'autoAdd' | 'manualEntry';
type UniversalSpec = [key: string, group: BlockGroup, on: boolean, order: number, flags?: Flag[]];

const UNIVERSAL_SPEC: UniversalSpec[] = [
  ['risks', 'safety', true, 10, ['locked']],
  ['last-agreements', 'universal', true, 15, ['liveFromNotes', 'autoAdd']],
  ['where-we-are-now', 'universal', true, 30],
  ['sensitivity-zones', 'universal', false, 110],
  ['speech-thought-observations', 'universal', false, 115],
  ['medications', 'universal', false, 120],
  ['involvement-alliance', 'universal', false, 130],
  ['session-focus', 'universal', false, 140],
  ['open-loops', 'universal', false, 150],
  ['who-is-this-person', 'universal', false, 160],
  ['before-session', 'universal', false, 170],
  ['client-language', 'universal', false, 180],
  ['my-notes', 'universal', false, 190, ['manualEntry']],
];

/** Per method: its blocks in catalog order as [block, default on, sort order]; null order = no own defaults. */
type LensSpec = [block: string, on: boolean, order: number];
const LENS_SPEC: Record<string, LensSpec[] | string[]> = {
  cbt: [['cognitive-profile', true, 40], ['thought-diary-experiments', false, 220], ['measures-treatment-plan', true, 20]],
  act: [['values-committed-action', true, 20], ['fusion-avoidance', false, 220], ['present-moment-self', false, 230], ['workability-flexibility', true, 40]],
  psychodynamic: [['ccrt-pattern', false, 20], ['defenses-resistance', false, 220], ['transference-countertransference', false, 230], ['conflict-affect-focus', false, 40]],
  dbt: [['target-hierarchy-diary', true, 20], ['skills-modules', true, 40], ['chains-vulnerability', false, 220], ['dialectic-crisis', false, 230]],
  emdr: [['target-cognitions', true, 20], ['reprocessing-bls', false, 220], ['resourcing-stabilization', false, 230], ['phase-progress', true, 40]],
  ifs: [['parts-protectors', true, 20], ['self-access', true, 40], ['polarizations-permission', false, 220], ['burdens-unburdening', false, 230]],
  schema_therapy: [['active-schemas-modes', true, 20], ['coping-styles', true, 40], ['needs-schema-origins', false, 220], ['measures-transference-ysq', false, 230]],
  gestalt: [['figure-awareness', true, 20], ['contact-boundary', true, 40], ['experiments-unfinished', false, 220], ['dialogue-field', false, 230]],
  person_centered: [['core-conditions', false, 220], ['incongruence-conditions-of-worth', false, 230], ['actualizing-tendency', true, 20], ['locus-process-movement', true, 40]],
  existential: [['givens-anxiety', true, 20], ['meaning-purpose', true, 40], ['freedom-responsibility', false, 220], ['four-worlds-being', false, 230]],
  systemic: [['circular-patterns', true, 20], ['structure-roles-boundaries', true, 40], ['intergenerational-genogram', false, 220], ['hypotheses-reframes', false, 230]],
  narrative: [['dominant-story', false, 220], ['externalization', false, 230], ['unique-outcomes', true, 40], ['preferred-story-identity', true, 20]],
  solution_focused: [['preferred-future', true, 20], ['exceptions-resources', false, 220], ['scaling-progress', true, 40], ['small-next-step', false, 230]],
  // No defaults of its own: the first block shows, the others hide, ordered 200 + 10 × position.
  compassion_focused: ['three-systems', 'shame-self-criticism', 'flows-fears', 'compassionate-self'],
  integrative: [['working-formulation', true, 20], ['stage-of-change', false, 220], ['integration-map', true, 40], ['common-factors-fit', false, 230]],
  psychoanalytic: [['unconscious-conflicts-drives', false, 20], ['transference-resistance', false, 40], ['dreams-free-association', false, 220], ['defenses-repetition', false, 230], ['working-through', false, 240]],
  somatic: [['arousal-regulation', true, 20], ['felt-sense-interoception', false, 220], ['resources-completion', false, 230], ['regulation-capacity-trend', true, 40]],
  mindfulness_based: [['practice-engagement', true, 20], ['decentering-relation', false, 220], ['autopilot-presence', false, 230], ['relapse-signature', true, 40]],
  motivational_interviewing: [['change-sustain-talk', true, 20], ['ambivalence-decisional-balance', false, 220], ['importance-confidence-readiness', true, 40], ['commitment-mobilizing', false, 230], ['engagement-spirit', false, 240]],
  ipt: [['interpersonal-focus-area', true, 20], ['symptom-event-link', false, 220], ['communication-support', false, 230], ['symptom-flexibility-trend', true, 40]],
  jungian: [['complexes', false, 220], ['archetypes-symbols', false, 230], ['individuation-shadow', true, 20], ['transcendent-function', true, 40]],
  art_therapy: [['image-process', true, 20], ['symbolic-content', false, 220], ['reflection-meaning', false, 230], ['affect-in-work', true, 40]],
  psychodrama: [['roles-scene', true, 20], ['enactment-catharsis', false, 220], ['spontaneity-integration', true, 40]],
  symboldrama: [['motif-imagery', true, 20], ['affect-dynamics', false, 220], ['resource', false, 230], ['working-through', true, 40]],
  eot: [['image-of-emotion', true, 20], ['fixation-belief', false, 220], ['transformation-techniques', false, 230], ['integration-appropriation', true, 40]],
  transactional_analysis: [['ego-states', false, 220], ['transactions-games', false, 230], ['script-drivers', true, 20], ['strokes-autonomy', true, 40]],
  coaching_icf: [['goals-outcomes', true, 20], ['values-motivation', false, 220], ['strengths-resources', false, 230], ['awareness-shifts', false, 240], ['self-discovery', false, 250], ['obstacles-beliefs', false, 260], ['actions-accountability', true, 40], ['next-session', false, 270]],
  group_goal_100: [['participants-goals', true, 20], ['progress', true, 40], ['commitments', true, 60], ['obstacles', true, 80], ['curriculum', false, 220], ['group-dynamics', false, 230]],
};

const COACHING_HIDES = ['risks', 'medications', 'sensitivity-zones', 'who-is-this-person', 'involvement-alliance', 'session-focus', 'where-we-are-now', 'open-loops', 'speech-thought-observations'];

/** Universal blocks each method hides. */
export const HIDDEN_BY_METHOD: Readonly<Record<string, readonly string[]>> = {
  coaching_icf: COACHING_HIDES,
  group_goal_100: [...COACHING_HIDES, 'before-session'],
  motivational_interviewing: ['involvement-alliance'],
};

/** Blocks shown while they have points, even when not enabled. */
export const OPTIONAL_BLOCKS: readonly string[] = ['sensitivity-zones', 'medications', 'involvement-alliance'];

const entry = (blockKey: string, group: BlockGroup, on: boolean, order: number, flags: Flag[] = []): CatalogEntry => ({
  blockKey,
  group,
  defaultEnabled: on,
  defaultSortOrder: order,
  locked: flags.includes('locked'),
  liveFromNotes: flags.includes('liveFromNotes'),
  autoAdd: flags.includes('autoAdd'),
  manualEntry: flags.includes('manualEntry'),
});

export const UNIVERSAL_BLOCKS: readonly CatalogEntry[] = UNIVERSAL_SPEC.map(([k, g, on, o, f]) => entry(k, g, on, o, f));

export const LENS_BLOCKS: Readonly<Record<string, readonly CatalogEntry[]>> = Object.fromEntries(
  Object.entries(LENS_SPEC).map(([slug, spec]) => [
    slug,
    spec.map((s, i) => {
      const [block, on, order] = typeof s === 'string' ? [s, i === 0, 200 + 10 * i] : s;
      return { ...entry(`${slug}:${block}`, 'lens', on, order), methodologySlug: slug };
    }),
  ]),
);

export const METHOD_SLUGS: readonly string[] = Object.keys(LENS_SPEC);

const BY_KEY = new Map<string, CatalogEntry>([...UNIVERSAL_BLOCKS, ...Object.values(LENS_BLOCKS).flat()].map((e) => [e.blockKey, e]));

export function lookupBlock(blockKey: string): CatalogEntry | null {
  return BY_KEY.get(blockKey) ?? null;
}

export function methodBlocks(slug: string): readonly CatalogEntry[] {
  return LENS_BLOCKS[slug] ?? [];
}

const toRow = (e: CatalogEntry, methodologyId: string | null): PreferenceRow => ({
  blockKey: e.blockKey,
  methodologyId,
  enabled: e.defaultEnabled,
  sortOrder: e.defaultSortOrder,
  width: 'full',
  added: false,
});

export function methodDefaultPreferences(slug: string, id: string): PreferenceRow[] {
  return methodBlocks(slug).map((e) => toRow(e, id));
}

export function defaultPreferences(slugs: readonly string[], idsBySlug: Readonly<Record<string, string>>): PreferenceRow[] {
  const lens = slugs.flatMap((s) => (idsBySlug[s] ? methodDefaultPreferences(s, idsBySlug[s]) : []));
  return [...UNIVERSAL_BLOCKS.map((e) => toRow(e, null)), ...lens];
}

export function isBlockHidden(blockKey: string, slugs: readonly string[]): boolean {
  return slugs.length > 0 && slugs.every((s) => (HIDDEN_BY_METHOD[s] ?? []).includes(blockKey));
}

export function isOptionalBlock(blockKey: string): boolean {
  return OPTIONAL_BLOCKS.includes(blockKey);
}

/** The layout rows for a client: universal rows first, then each method's rows of the set. */
export function effectivePreferences(stored: readonly PreferenceRow[], methods: readonly MethodRef[], primaryId: string | null): PreferenceRow[] {
  const universalStored = stored.filter((r) => r.methodologyId === null);
  let universal: PreferenceRow[];
  if (universalStored.length === 0) universal = UNIVERSAL_BLOCKS.map((e) => toRow(e, null));
  else {
    const have = new Set(universalStored.map((r) => r.blockKey));
    const missing = UNIVERSAL_BLOCKS.filter((e) => e.autoAdd && !have.has(e.blockKey)).map((e) => toRow(e, null));
    universal = [...universalStored, ...missing];
  }
  const perMethod = methods.flatMap((m) => {
    const own = stored.filter((r) => r.methodologyId === m.id);
    const rows = own.length > 0 ? own : methodDefaultPreferences(m.slug, m.id);
    return m.id === primaryId ? rows : rows.map((r) => ({ ...r, enabled: r.enabled && r.added }));
  });
  return [...universal, ...perMethod];
}
