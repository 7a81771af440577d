// Prepared questions: the built-in recipes with their target per scope, the user's own ones stored
// at the cloud service, and the "/" menu over both.
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Scope } from '../commands/types';

export type BuiltInKey =
  | 'prep_session'
  | 'what_changed'
  | 'agreements'
  | 'client_quotes'
  | 'recurring_themes'
  | 'dynamics'
  | 'people'
  | 'my_questions'
  | 'client_recap'
  | 'supervision_prep'
  | 'check_support';

/** What a recipe asks about on a scope: the session, its client, the practice, or another flow. */
export type Target = 'session' | 'client' | 'practice' | 'share' | 'supervision' | 'check';
type Targets = Readonly<Record<Scope['kind'], Target | null>>;

const t = (session: Target | null, client: Target | null, practice: Target | null): Targets => ({ session, client, practice });

/** In menu order. */
export const BUILT_INS: readonly { key: BuiltInKey; targets: Targets; topic?: true; hidden?: true }[] = [
  { key: 'prep_session', targets: t('client', 'client', null), hidden: true },
  { key: 'what_changed', targets: t('client', 'client', null) },
  { key: 'agreements', targets: t('session', 'client', 'practice') },
  { key: 'client_quotes', targets: t('session', 'client', null), topic: true },
  { key: 'recurring_themes', targets: t('client', 'client', null) },
  { key: 'dynamics', targets: t('client', 'client', null) },
  { key: 'people', targets: t('client', 'client', null) },
  { key: 'my_questions', targets: t('session', null, null) },
  { key: 'client_recap', targets: t('share', 'share', null) },
  { key: 'supervision_prep', targets: t('supervision', 'supervision', null) },
  { key: 'check_support', targets: t('check', null, null), hidden: true },
];

export type OwnScope = 'session' | 'client' | 'any';

export interface OwnRecipe {
  id: string;
  title: string;
  prompt: string;
  scope: OwnScope;
}

export type RecipeRef = { key: BuiltInKey; topic?: string } | { own: OwnRecipe };

export interface RecipeTexts {
  title: (key: BuiltInKey) => string;
  hint: (key: BuiltInKey) => string;
}

export interface MenuEntry {
  ref: RecipeRef;
  title: string;
  hint: string;
  needsTopic: boolean;
}

export function targetOf(key: BuiltInKey, scope: Scope['kind']): Target | null {
  return BUILT_INS.find((r) => r.key === key)?.targets[scope] ?? null;
}

/** The question shown for a built-in recipe: its title without trailing dots, then the topic in « ». */
export function recipeQuestion(title: string, topic?: string): string {
  const bare = title.replace(/[.…]+$/u, '');
  const tp = topic?.trim();
  return tp ? `${bare} «${tp}»` : bare;
}

/** The built-ins that have a target here (the hidden two left out), then the own recipes that fit. */
export function recipeMenu(scope: Scope['kind'], own: readonly OwnRecipe[], texts: RecipeTexts): MenuEntry[] {
  const built = BUILT_INS.filter((r) => !r.hidden && r.targets[scope]).map((r) => ({ ref: { key: r.key }, title: texts.title(r.key), hint: texts.hint(r.key), needsTopic: !!r.topic }));
  if (scope === 'practice') return built;
  const mine = own.filter((r) => r.scope === 'any' || r.scope === scope).map((r) => ({ ref: { own: r }, title: r.title, hint: '', needsTopic: false }));
  return [...built, ...mine];
}

const words = (s: string) => s.toLowerCase().split(/\s+/u).filter(Boolean);

/** The text after a leading "/" keeps entries whose title words start with every query word, or whose hint holds it. */
export function filterMenu(entries: readonly MenuEntry[], query: string): MenuEntry[] {
  const q = query.trim().toLowerCase();
  if (!q) return [...entries];
  const qw = words(q);
  return entries.filter((e) => {
    const tw = words(e.title);
    return qw.every((w) => tw.some((x) => x.startsWith(w))) || e.hint.toLowerCase().includes(q);
  });
}

/** A single-line draft starting with "/" is a menu query; null otherwise. */
export function menuQuery(draft: string): string | null {
  return draft.startsWith('/') && !draft.includes('\n') ? draft.slice(1) : null;
}

export function readOwnScope(v: unknown): OwnScope {
  return v === 'session' || v === 'client' ? v : 'any';
}

/** The user's own recipes at the cloud service; failures come back as null or false. */
export interface RecipeDb {
  list(): Promise<OwnRecipe[] | null>;
  create(r: Omit<OwnRecipe, 'id'>): Promise<OwnRecipe | null>;
  remove(id: string): Promise<boolean>;
}

export function cloudRecipeDb(client: SupabaseClient, therapistId: string): RecipeDb {
  const table = () => client.from('ask_recipes');
  const read = (row: Record<string, unknown>): OwnRecipe => ({ id: String(row.id), title: String(row.title ?? ''), prompt: String(row.prompt ?? ''), scope: readOwnScope(row.scope) });
  return {
    async list() {
      const { data, error } = await table().select('id, title, prompt, scope').eq('therapist_id', therapistId).order('created_at', { ascending: true });
      return error ? null : (data ?? []).map(read);
    },
    async create(r) {
      const { data, error } = await table()
        .insert({ therapist_id: therapistId, title: r.title.trim(), prompt: r.prompt.trim(), scope: r.scope })
        .select('id, title, prompt, scope')
        .single();
      return error || !data ? null : read(data);
    },
    async remove(id) {
      const { error, count } = await table().delete({ count: 'exact' }).eq('id', id);
      return !error && (count ?? 0) >= 1;
    },
  };
}
