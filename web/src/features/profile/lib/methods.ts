// Therapy methods from the service's list, grouped for the picker.
export const METHOD_CATEGORIES = [
  'cbt_behavioral', 'psychodynamic', 'humanistic', 'systemic', 'brief_postmodern', 'trauma_body', 'mindfulness', 'expressive', 'coaching', 'integrative',
] as const;
export type MethodCategory = (typeof METHOD_CATEGORIES)[number];

export const MAX_METHOD_CHIPS = 5;
/** The short list of the first-run screen, and how many show before "other". */
export const FIRST_RUN_METHODS = ['cbt', 'dbt', 'act', 'emdr', 'psychodynamic', 'gestalt', 'other'] as const;
export const FIRST_RUN_SHOWN = 5;

export interface Method {
  id: string;
  slug: string;
  category: string;
  badge_color: string | null;
  is_popular: boolean;
  sort_order: number;
  group_only?: boolean;
  names: Record<string, string>;
}

/** The full list by category in display order; "other" and, without group sessions, group-only methods are left out. */
export function groupMethods(methods: Method[], groupSessions: boolean): Array<{ category: MethodCategory; methods: Method[] }> {
  const usable = methods.filter((m) => m.slug !== 'other' && (groupSessions || !m.group_only));
  return METHOD_CATEGORIES.map((category) => ({
    category,
    methods: usable.filter((m) => m.category === category).sort((a, b) => a.sort_order - b.sort_order),
  })).filter((g) => g.methods.length > 0);
}

/** Chips shown and the "+n more" count beyond them. */
export function visibleChips<T>(selected: T[]): { shown: T[]; more: number } {
  return { shown: selected.slice(0, MAX_METHOD_CHIPS), more: Math.max(0, selected.length - MAX_METHOD_CHIPS) };
}

/** Removal keeps at least the caller's minimum. */
export function removeMethod(selected: string[], id: string, minimum: number): string[] {
  return selected.length > minimum ? selected.filter((x) => x !== id) : selected;
}

export function toggleMethod(selected: string[], id: string, minimum: number): string[] {
  return selected.includes(id) ? removeMethod(selected, id, minimum) : [...selected, id];
}
