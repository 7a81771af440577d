// Therapy methods as chips: popular ones offered while nothing is chosen, the full list by category.
import { useEffect, useState } from 'react';
import { isSupportedLocale, type Strings } from '@/i18n';
import { methodologyName } from '@/i18n/methodologyNames';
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
  const [openCategory, setOpenCategory] = useState<string | null>(null);
  const wide = useWideWindow();
  const name = (m: Method) => methodologyName(strings, isSupportedLocale(locale) ? locale : 'en', m);
  const byId = new Map(methods.map((m) => [m.id, m]));
  const chosen = selected.map((id) => byId.get(id)).filter((m): m is Method => !!m);
  const { shown, more } = visibleChips(chosen);
  const add = (id: string) => {
    if (!selected.includes(id)) onChange([...selected, id]);
    setOpen(false);
    setOpenCategory(null);
  };
  const dot = (m: Method) => <span className="vt-dot" style={{ background: m.badge_color ?? undefined }} aria-hidden="true" />;
  const item = (m: Method) => (
    <button key={m.id} role="menuitem" type="button" disabled={selected.includes(m.id)} onClick={() => add(m.id)}>
      {dot(m)}
      {name(m)}
    </button>
  );
  const categories = strings.options.methodologyCategories as Record<string, string>;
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
        <button type="button" className="vt-chip" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
          {texts.other}
        </button>
      </div>
      {open && wide ? (
        <div role="menu" className="vt-menu">
          {groupMethods(methods, groupSessions).map((g) =>
            g.methods.length === 1 ? (
              item(g.methods[0])
            ) : (
              <div key={g.category} className="vt-submenu-host" onMouseEnter={() => setOpenCategory(g.category)}>
                <button
                  role="menuitem"
                  type="button"
                  aria-haspopup="menu"
                  aria-expanded={openCategory === g.category}
                  onClick={() => setOpenCategory((c) => (c === g.category ? null : g.category))}
                >
                  {categories[g.category] ?? g.category}
                </button>
                {openCategory === g.category ? (
                  <div role="menu" className="vt-menu vt-submenu" aria-label={categories[g.category] ?? g.category}>
                    {g.methods.map(item)}
                  </div>
                ) : null}
              </div>
            ),
          )}
        </div>
      ) : null}
      {open && !wide ? (
        <div role="menu" className="vt-menu vt-sheet" onKeyDown={(e) => e.key === 'Escape' && setOpen(false)}>
          {groupMethods(methods, groupSessions).map((g) =>
            g.methods.length === 1 ? (
              item(g.methods[0])
            ) : (
              <div key={g.category} role="group" aria-label={categories[g.category] ?? g.category}>
                <span>{categories[g.category] ?? g.category}</span>
                {g.methods.map(item)}
              </div>
            ),
          )}
        </div>
      ) : null}
      {error ? <p className="vt-field-error">{error}</p> : null}
    </div>
  );
}
