// A keyboard-first search list in a modal: filters and ranks the caller's groups, remembers recent
// choices, asks for remote results and opens scopes of sub-actions.
import { useEffect, useMemo, useRef, useState, type RefObject } from 'react';
import { ChevronRight } from 'lucide-react';
import { Dialog, DialogContent, DialogTitle } from '@/ui/Dialog';
import { Sheet, SheetContent, SheetTitle } from '@/ui/Sheet';
import { cn } from '@/lib/classNames';
import { flatItems, shownGroups } from '../lib/groups';
import { annotatedKeyword } from '../lib/match';
import { readRecents, rememberRecent } from '../lib/recents';
import { CREATE_ID, type CreateAction, type PaletteGroup, type PaletteItem } from '../lib/types';
import { Highlighted } from './Highlighted';
import { isMac } from '@/lib/keys';

export interface CommandListProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  groups: PaletteGroup[];
  /** An item whose scope opens at once. */
  initialScopeId?: string;
  title: string;
  placeholder: string;
  escapeLabel?: string;
  emptyText: string;
  emptyHint?: string;
  resultsText?: (count: number) => string;
  recentIds?: string[];
  recentHeading?: string;
  persistKey?: string;
  extraRecentIds?: string[];
  extraRecentHeading?: string;
  remoteSearch?: (query: string) => Promise<PaletteGroup[]>;
  remoteDebounceMs?: number;
  loadingText?: string;
  hints?: { actions?: string; back?: string; close?: string };
  triggerRef?: RefObject<HTMLElement | null>;
  create?: CreateAction;
  annotateKeywords?: boolean;
  phoneSheet?: boolean;
}


export function CommandList(props: CommandListProps) {
  const { open, onOpenChange, groups, persistKey } = props;
  const [query, setQuery] = useState('');
  const [index, setIndex] = useState(0);
  const [scopes, setScopes] = useState<PaletteItem[]>([]);
  const [storedRecents, setStoredRecents] = useState<string[]>([]);
  const [remote, setRemote] = useState<PaletteGroup[] | null>(null);
  const [loading, setLoading] = useState(false);
  const [modHeld, setModHeld] = useState(false);
  const listRef = useRef<HTMLDivElement>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const remoteCall = useRef(0);

  // Every opening starts fresh and reads the recent list again.
  useEffect(() => {
    if (!open) return;
    setQuery('');
    setIndex(0);
    setRemote(null);
    setLoading(false);
    if (persistKey) setStoredRecents(readRecents(persistKey));
    const start = props.initialScopeId
      ? groups.flatMap((g) => g.items).find((it) => it.id === props.initialScopeId && it.actions)
      : undefined;
    setScopes(start ? [start] : []);
    // Only the opening matters here; later changes of the groups keep the state.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);

  const scope = scopes.length > 0 ? scopes[scopes.length - 1] : null;
  const remoteSearch = props.remoteSearch;
  const debounce = props.remoteDebounceMs ?? 250;
  useEffect(() => {
    const q = query.trim();
    const call = ++remoteCall.current;
    if (!open || !remoteSearch || !q || scope) {
      setRemote(null);
      setLoading(false);
      return;
    }
    setLoading(true);
    const t = setTimeout(() => {
      remoteSearch(q)
        .catch(() => [] as PaletteGroup[])
        .then((r) => {
          if (call !== remoteCall.current) return;
          setRemote(r);
          setLoading(false);
        });
    }, debounce);
    return () => clearTimeout(t);
  }, [open, query, scope, remoteSearch, debounce]);

  const shown = useMemo(
    () =>
      shownGroups({
        groups,
        query,
        scope,
        recentIds: persistKey ? storedRecents : (props.recentIds ?? []),
        recentHeading: props.recentHeading,
        extraRecentIds: props.extraRecentIds,
        extraRecentHeading: props.extraRecentHeading,
        remote,
        remoteLoading: loading,
        hasRemote: !!remoteSearch,
        create: props.create,
      }),
    [groups, query, scope, persistKey, storedRecents, props.recentIds, props.recentHeading, props.extraRecentIds, props.extraRecentHeading, remote, loading, remoteSearch, props.create],
  );
  const items = useMemo(() => flatItems(shown), [shown]);

  useEffect(() => setIndex(0), [query, remote]);
  const highlighted = items[Math.min(index, items.length - 1)];
  useEffect(() => {
    if (!open || !highlighted) return;
    highlighted.onHighlight?.();
    const el = listRef.current?.querySelector<HTMLElement>(`#vantor-cmd-opt-${Math.min(index, items.length - 1)}`);
    el?.scrollIntoView?.({ block: 'nearest' });
  }, [open, highlighted, index, items.length]);

  const close = () => onOpenChange(false);

  const enterScope = (item: PaletteItem) => {
    setScopes((s) => [...s, item]);
    setQuery('');
    setIndex(0);
  };

  const choose = (item: PaletteItem | undefined) => {
    if (!item) return;
    if (!item.onSelect && item.actions) {
      enterScope(item);
      return;
    }
    if (persistKey && !scope && item.id !== CREATE_ID) setStoredRecents(rememberRecent(persistKey, item.id));
    item.onSelect?.();
    close();
  };

  const onKeyDown = (e: React.KeyboardEvent<HTMLInputElement>) => {
    const primary = e.metaKey || e.ctrlKey;
    if (primary && /^[1-9]$/.test(e.key)) {
      e.preventDefault();
      choose(items[Number(e.key) - 1]);
      return;
    }
    switch (e.key) {
      case 'ArrowDown':
        e.preventDefault();
        setIndex((i) => Math.min(i + 1, Math.max(items.length - 1, 0)));
        break;
      case 'ArrowUp':
        e.preventDefault();
        setIndex((i) => Math.max(i - 1, 0));
        break;
      case 'ArrowRight':
      case 'Tab':
        if (e.key === 'Tab' && e.shiftKey) break;
        if (highlighted?.actions && highlighted.actions.length > 0) {
          e.preventDefault();
          enterScope(highlighted);
        } else if (e.key === 'Tab') e.preventDefault();
        break;
      case 'Enter':
        e.preventDefault();
        if (props.phoneSheet && query.trim() === '') {
          inputRef.current?.blur();
          break;
        }
        choose(highlighted);
        break;
      case 'Backspace':
        if (query === '' && scope) {
          e.preventDefault();
          setScopes((s) => s.slice(0, -1));
        }
        break;
    }
  };

  // Number hints show while the platform modifier is held.
  useEffect(() => {
    if (!open) return;
    const mac = isMac();
    const onKey = (e: KeyboardEvent) => setModHeld(mac ? e.metaKey : e.ctrlKey);
    const off = () => setModHeld(false);
    window.addEventListener('keydown', onKey);
    window.addEventListener('keyup', onKey);
    window.addEventListener('blur', off);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('keyup', onKey);
      window.removeEventListener('blur', off);
    };
  }, [open]);

  const onCloseAutoFocus = (e: Event) => {
    e.preventDefault();
    const active = document.activeElement;
    const busy = active && active !== document.body && active.closest('[role="dialog"],[role="menu"],input,textarea,[contenteditable="true"]');
    if (!busy) props.triggerRef?.current?.focus();
  };

  // Escape leaves the scope first; at the top level the modal closes as usual.
  const onEscape = (e: KeyboardEvent) => {
    if (!scope) return;
    e.preventDefault();
    setScopes((s) => s.slice(0, -1));
  };

  const placeholder = scope?.scopePlaceholder ?? props.placeholder;
  let row = -1;
  const body = (
    <div className="vt-cmd" data-testid="command-list">
      <div className="vt-cmd-head">
        {scopes.map((s, i) => (
          <button
            key={s.id}
            type="button"
            className="vt-cmd-chip"
            onClick={() => {
              setScopes((all) => all.slice(0, i));
              setQuery('');
            }}
          >
            {s.label}
          </button>
        ))}
        <input
          ref={inputRef}
          className="vt-cmd-input"
          role="combobox"
          aria-expanded="true"
          aria-controls="vantor-cmd-listbox"
          aria-autocomplete="list"
          aria-activedescendant={highlighted ? `vantor-cmd-opt-${Math.min(index, items.length - 1)}` : undefined}
          aria-label={props.title}
          placeholder={placeholder}
          value={query}
          autoFocus
          onChange={(e) => setQuery(e.target.value)}
          onKeyDown={onKeyDown}
        />
        {props.escapeLabel ? <kbd className="vt-cmd-kbd">{props.escapeLabel}</kbd> : null}
      </div>
      <div
        ref={listRef}
        id="vantor-cmd-listbox"
        role="listbox"
        aria-label={props.title}
        className="vt-cmd-list"
        onScroll={() => props.phoneSheet && inputRef.current?.blur()}
      >
        {shown.map((g, gi) => (
          <div role="group" key={`${g.heading ?? ''}-${gi}`} aria-label={g.heading} className="vt-cmd-group">
            {g.heading ? <div className="vt-cmd-heading" aria-hidden="true">{g.heading}</div> : null}
            {g.items.map((item) => {
              row += 1;
              const i = row;
              const note = props.annotateKeywords ? annotatedKeyword(item, query) : null;
              return (
                <div
                  key={`${item.id}-${i}`}
                  id={`vantor-cmd-opt-${i}`}
                  role="option"
                  aria-selected={i === index}
                  className={cn('vt-cmd-row', i === index && 'is-active')}
                  onMouseMove={() => i !== index && setIndex(i)}
                  onMouseDown={(e) => e.preventDefault()}
                  onClick={() => choose(item)}
                >
                  {item.icon ? <span className="vt-cmd-icon">{item.icon}</span> : null}
                  <span className="vt-cmd-text">
                    <span className="vt-cmd-label">
                      <Highlighted text={item.label} query={query.trim()} />
                    </span>
                    {item.description || note ? (
                      <span className="vt-cmd-desc">
                        <Highlighted text={item.description ?? note ?? ''} query={query.trim()} />
                      </span>
                    ) : null}
                  </span>
                  {item.meta ? <span className="vt-cmd-meta">{item.meta}</span> : null}
                  {modHeld && i < 9 ? <kbd className="vt-cmd-kbd">{(isMac() ? '⌘' : 'Ctrl+') + (i + 1)}</kbd> : null}
                  {item.actions && item.actions.length > 0 ? <ChevronRight aria-hidden="true" size={14} /> : null}
                </div>
              );
            })}
          </div>
        ))}
        {items.length === 0 && loading && props.loadingText ? (
          <div className="vt-cmd-empty" aria-live="polite">{props.loadingText}</div>
        ) : null}
        {items.length === 0 && !loading ? (
          <div className="vt-cmd-empty" aria-live="polite">
            <strong>{props.emptyText}</strong>
            {props.emptyHint ? <span>{props.emptyHint}</span> : null}
          </div>
        ) : null}
      </div>
      {props.resultsText && query.trim() ? (
        <div className="vt-sr-only" aria-live="polite">{props.resultsText(items.length)}</div>
      ) : null}
      {props.hints ? (
        <div className="vt-cmd-hints" aria-hidden="true">
          {props.hints.actions ? <span>→ {props.hints.actions}</span> : null}
          {props.hints.back && scope ? <span>⌫ {props.hints.back}</span> : null}
          {props.hints.close ? <span>Esc {props.hints.close}</span> : null}
        </div>
      ) : null}
    </div>
  );

  if (props.phoneSheet) {
    return (
      <Sheet open={open} onOpenChange={onOpenChange}>
        <SheetContent side="bottom" aria-describedby={undefined} onCloseAutoFocus={onCloseAutoFocus} onEscapeKeyDown={onEscape}>
          <SheetTitle className="vt-sr-only">{props.title}</SheetTitle>
          {body}
        </SheetContent>
      </Sheet>
    );
  }
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="vt-cmd-dialog" aria-describedby={undefined} onCloseAutoFocus={onCloseAutoFocus} onEscapeKeyDown={onEscape}>
        <DialogTitle className="vt-sr-only">{props.title}</DialogTitle>
        {body}
      </DialogContent>
    </Dialog>
  );
}
