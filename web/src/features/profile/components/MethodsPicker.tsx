// Therapy methods as chips: popular ones offered while nothing is chosen, the full list by category.
import { useEffect, useState } from 'react';
import { isSupportedLocale, type Strings } from '@/i18n';
import { methodologyName } from '@/i18n/methodologyNames';
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
} from '@/ui/DropdownMenu';
import { Sheet, SheetContent, SheetTitle, SheetTrigger } from '@/ui/Sheet';
import { type Method, groupMethods, removeMethod, visibleChips } from '../lib/methods';

export interface MethodsPickerStrings {
  other: string;
  more: (count: number) => string;
  remove: (name: string) => string;
}

const WIDE_QUERY = '(min-width: 641px)';

/** Wide windows get a menu with sub-menus; narrow ones (or when it cannot be told) a sheet. */
function useWideWindow(): boolean {
  const [wide, setWide] = useState(false);
  useEffect(() => {
    let mq: MediaQueryList | null = null;
    try {
      mq = window.matchMedia?.(WIDE_QUERY) ?? null;
    } catch {
      mq = null;
    }
    if (!mq) return;
    const list = mq;
    const update = () => setWide(list.matches);
    update();
    list.addEventListener?.('change', update);
    return () => list.removeEventListener?.('change', update);
  }, []);
  return wide;
}

export function MethodsPicker(props: {
  methods: Method[];
  selected: string[];
  minimum: number;
  locale: string;
  groupSessions: boolean;
  strings: Strings;
  texts: MethodsPickerStrings;
  loading?: boolean;
  error?: string | null;
  onChange: (ids: string[]) => void;
}) {
  const { methods, selected, minimum, locale, groupSessions, strings, texts, loading, error, onChange } = props;
  const [open, setOpen] = useState(false);
  const wide = useWideWindow();
  const name = (m: Method) => methodologyName(strings, isSupportedLocale(locale) ? locale : 'en', m);
  const byId = new Map(methods.map((m) => [m.id, m]));
  const chosen = selected.map((id) => byId.get(id)).filter((m): m is Method => !!m);
  const { shown, more } = visibleChips(chosen);
  const add = (id: string) => {
    if (!selected.includes(id)) onChange([...selected, id]);
    setOpen(false);
  };
  const dot = (m: Method) => <span className="vt-dot" style={{ background: m.badge_color ?? undefined }} aria-hidden="true" />;
  const menuItem = (m: Method) => (
    <DropdownMenuItem key={m.id} disabled={selected.includes(m.id)} onSelect={() => add(m.id)}>
      {dot(m)}
      {name(m)}
    </DropdownMenuItem>
  );
  const sheetItem = (m: Method) => (
    <button key={m.id} type="button" className="vt-menu-item" disabled={selected.includes(m.id)} onClick={() => add(m.id)}>
      {dot(m)}
      {name(m)}
    </button>
  );
  const categories = strings.options.methodologyCategories as Record<string, string>;
  const categoryName = (category: string) => categories[category] ?? category;
  const groups = groupMethods(methods, groupSessions);
  const otherChip = (
    <button type="button" className="vt-chip">
      {texts.other}
    </button>
  );
  return (
    <div className="vt-methods" aria-busy={loading || undefined}>
      <div className="vt-chips">
        {shown.map((m) => (
          <span key={m.id} className="vt-chip">
            {dot(m)}
            {name(m)}
            {selected.length > minimum ? (
              <button type="button" aria-label={texts.remove(name(m))} onClick={() => onChange(removeMethod(selected, m.id, minimum))}>
                ×
              </button>
            ) : null}
          </span>
        ))}
        {more > 0 ? <span className="vt-chip">{texts.more(more)}</span> : null}
        {selected.length === 0
          ? methods
              .filter((m) => m.is_popular)
              .map((m) => (
                <button key={m.id} type="button" className="vt-chip vt-chip-suggest" onClick={() => add(m.id)}>
                  {dot(m)}
                  {name(m)}
                </button>
              ))
          : null}
        {wide ? (
          <DropdownMenu open={open} onOpenChange={setOpen}>
            <DropdownMenuTrigger asChild>{otherChip}</DropdownMenuTrigger>
            <DropdownMenuContent>
              {groups.map((g) =>
                g.methods.length === 1 ? (
                  menuItem(g.methods[0])
                ) : (
                  <DropdownMenuSub key={g.category}>
                    <DropdownMenuSubTrigger>{categoryName(g.category)}</DropdownMenuSubTrigger>
                    <DropdownMenuSubContent aria-label={categoryName(g.category)}>{g.methods.map(menuItem)}</DropdownMenuSubContent>
                  </DropdownMenuSub>
                ),
              )}
            </DropdownMenuContent>
          </DropdownMenu>
        ) : (
          <Sheet open={open} onOpenChange={setOpen}>
            <SheetTrigger asChild>{otherChip}</SheetTrigger>
            <SheetContent aria-describedby={undefined}>
              <SheetTitle>{texts.other}</SheetTitle>
              {groups.map((g) =>
                g.methods.length === 1 ? (
                  sheetItem(g.methods[0])
                ) : (
                  <div key={g.category} role="group" aria-label={categoryName(g.category)} className="vt-menu-group">
                    <span className="vt-menu-label">{categoryName(g.category)}</span>
                    {g.methods.map(sheetItem)}
                  </div>
                ),
              )}
            </SheetContent>
          </Sheet>
        )}
      </div>
      {error ? <p className="vt-field-error">{error}</p> : null}
    </div>
  );
}
