// Which groups the palette shows for a query, a scope and the recent list.
import { rankItems } from './match';
import { CREATE_ID, type CreateAction, type PaletteGroup, type PaletteItem } from './types';

export interface ShownInput {
  groups: PaletteGroup[];
  query: string;
  scope: PaletteItem | null;
  recentIds: string[];
  recentHeading?: string;
  extraRecentIds?: string[];
  extraRecentHeading?: string;
  remote: PaletteGroup[] | null;
  remoteLoading: boolean;
  hasRemote: boolean;
  create?: CreateAction;
}

export function shownGroups(input: ShownInput): PaletteGroup[] {
  const q = input.query.trim();
  if (input.scope) {
    const actions = input.scope.actions ?? [];
    return [{ heading: input.scope.scopeHeading ?? input.scope.label, items: q ? rankItems(actions, q) : actions }];
  }
  if (!q) {
    const byId = new Map<string, PaletteItem>();
    for (const g of input.groups) for (const it of g.items) if (!byId.has(it.id)) byId.set(it.id, it);
    const out: PaletteGroup[] = [];
    const recent = input.recentIds.map((id) => byId.get(id)).filter((x): x is PaletteItem => !!x);
    if (recent.length > 0) out.push({ heading: input.recentHeading, items: recent });
    const seen = new Set(recent.map((r) => r.id));
    const extra = (input.extraRecentIds ?? [])
      .filter((id) => !seen.has(id))
      .map((id) => byId.get(id))
      .filter((x): x is PaletteItem => !!x);
    if (extra.length > 0) out.push({ heading: input.extraRecentHeading, items: extra });
    for (const g of input.groups) if (g.items.length > 0 && !g.hideWhenEmpty) out.push(g);
    return out;
  }
  const out: PaletteGroup[] = [];
  for (const g of input.groups) {
    const items = rankItems(g.items, q);
    if (items.length > 0) out.push({ ...g, items });
  }
  if (input.hasRemote && input.remote) for (const g of input.remote) if (g.items.length > 0) out.push(g);
  if (out.length === 0 && input.create && !input.remoteLoading) {
    const create = input.create;
    out.push({ items: [{ id: CREATE_ID, label: create.label(q), icon: create.icon, onSelect: () => create.onSelect(q) }] });
  }
  return out;
}

export function flatItems(groups: PaletteGroup[]): PaletteItem[] {
  return groups.flatMap((g) => g.items);
}
