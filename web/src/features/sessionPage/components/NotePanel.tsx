import { useEffect, useMemo, useRef, useState } from 'react';
import { Plus } from 'lucide-react';
import { Button } from '@/ui/Button';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuSeparator, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { readLocal, writeLocal } from '@/lib/storage';
import type { SessionPageStrings } from '@/i18n/locales/en/sessionPage';
import { normalize, toggleWidth, type LayoutEntry } from '../lib/blockGrid';
import { isReportFormat, type ReportFormatStrings } from '../lib/reportFormats';
import type { Section } from '../lib/sections';
import type { Turn } from '../lib/turns';
import type { LayoutRow } from '../lib/useNoteActions';
import { reportFlagHintDismissed, reportFlagShown } from '../lib/telemetry';
import { BlockCard } from './BlockCard';
import { BlockGrid } from './BlockGrid';
import { useReducedMotion } from '@/features/recording';
import { BLOCK_PULSE_MS, EASE_OUT, revealTiming } from '../lib/motion';

export interface LayoutItemView extends LayoutRow {
  title: string;
}

const HINT_KEY = 'vantor.citation-flag-hint.seen.v1';
const LOCKED = new Set(['risk', 'risks']);

interface Props {
  sections: Section[];
  items: LayoutItemView[];
  busy: boolean;
  regenerating: string | null;
  turns: readonly Turn[];
  headerRowsFor: (key: string) => [string, string][];
  locale: string;
  strings: SessionPageStrings['summary'];
  formats: ReportFormatStrings & { menuGroup: string; menuGroupCountry: string; countries: Record<string, string> };
  onAdd: (blockKey: string, text: string) => void;
  onSave: (id: string, text: string) => void;
  onDelete: (id: string) => void;
  onRegenerate: (key: string, fillMissing: boolean) => void;
  onSaveLayout: (rows: LayoutRow[]) => void;
  onBlockAdded: (key: string, hadPoints: boolean) => void;
  onCopy: (section: Section) => void;
  onJump: (turnId: string) => void;
  onPlay: (seconds: number) => void;
  onCarryOver: (blockKey: string, letter: string) => Promise<boolean>;
  /** The session shown: a new one does not glide its first layouts. */
  resetKey: string;
  /** A new key plays the cards' reveal. */
  reveal: { key: number; afterRegeneration: boolean };
  /** Points that just arrived from the note writer. */
  fresh: ReadonlySet<string>;
}

/** Rows in display order: `first` (with their widths) lead, the other items keep their order. */
export function reorderedRows(items: readonly LayoutRow[], first: readonly LayoutEntry[]): LayoutRow[] {
  const lead = first.map((e) => ({ ...(items.find((i) => i.key === e.id) as LayoutRow), width: e.width }));
  const keys = new Set(first.map((e) => e.id));
  return [...lead, ...items.filter((i) => !keys.has(i.key))];
}

export function NotePanel(props: Props) {
  const { sections, items, strings, formats } = props;
  const enabled = items.filter((i) => i.enabled);
  const hidden = items.filter((i) => !i.enabled);
  const layout = useMemo(() => normalize(enabled.map((i) => ({ id: i.key, width: i.width }))), [enabled]);
  const widthOf = new Map(layout.map((e) => [e.id, e.width]));
  const [hintSeen, setHintSeen] = useState(() => {
    try {
      return readLocal(HINT_KEY) === '1';
    } catch {
      return true;
    }
  });
  const flaggedCount = sections.flatMap((s) => s.points).filter((p) => p.flagged).length;
  const firstFlagged = sections.flatMap((s) => s.points).find((p) => p.flagged)?.id ?? null;
  const flagReported = useRef(false);
  useEffect(() => {
    if (flaggedCount === 0 || flagReported.current) return;
    flagReported.current = true;
    reportFlagShown(flaggedCount);
  }, [flaggedCount]);

  const reduced = useReducedMotion();
  const panel = useRef<HTMLDivElement>(null);
  const revealKey = props.reveal.key;
  const afterRegeneration = props.reveal.afterRegeneration;
  useEffect(() => {
    const el = panel.current;
    if (!el || reduced) return;
    const cards = [...el.querySelectorAll<HTMLElement>('[data-block-id]')];
    const runs = cards.map((card, i) => {
      if (typeof card.animate !== 'function') return null;
      const { durationMs, delayMs } = revealTiming(i, afterRegeneration);
      return card.animate([{ opacity: 0, transform: 'translateY(8px)' }, { opacity: 1, transform: 'none' }], { duration: durationMs, delay: delayMs, easing: EASE_OUT, fill: 'backwards' });
    });
    return () => runs.forEach((a) => a?.cancel());
    // Only a new reveal key plays the reveal; later renders leave the cards where they are.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [revealKey]);

  // A block that comes back is brought into view and pulses.
  const [pulse, setPulse] = useState<string | null>(null);
  useEffect(() => {
    if (!pulse) return;
    const el = document.getElementById(`summary-section-${pulse}`);
    // Engines without layout (the unit tests' DOM) have no scrolling.
    if (el && typeof el.scrollIntoView === 'function') el.scrollIntoView({ block: 'center', behavior: reduced ? 'auto' : 'smooth' });
    const t = setTimeout(() => setPulse(null), BLOCK_PULSE_MS);
    return () => clearTimeout(t);
  }, [pulse, reduced]);

  const rows = (entries: LayoutEntry[]) => reorderedRows(items, entries);
  const hide = (key: string) => props.onSaveLayout(items.map((i) => (i.key === key ? { ...i, enabled: false } : i)));
  const add = (key: string) => {
    const it = items.find((i) => i.key === key);
    if (!it) return;
    const rest = items.filter((i) => i.key !== key);
    const lastEnabled = rest.filter((i) => i.enabled);
    props.onSaveLayout([...lastEnabled, { ...it, enabled: true }, ...rest.filter((i) => !i.enabled)]);
    props.onBlockAdded(key, sections.some((s) => s.key === key && s.points.length > 0));
    setPulse(key);
  };
  const move = (key: string, delta: -1 | 1) => {
    const i = layout.findIndex((e) => e.id === key);
    const j = i + delta;
    if (i < 0 || j < 0 || j >= layout.length) return;
    const next = [...layout];
    [next[i], next[j]] = [next[j], next[i]];
    props.onSaveLayout(rows(normalize(next)));
  };
  const resize = (key: string) => {
    const next = toggleWidth(layout, key);
    if (next) props.onSaveLayout(rows(next));
  };

  const plain = hidden.filter((h) => !isReportFormat(h.key));
  const lettered = hidden.filter((h) => isReportFormat(h.key) && !['evolucao', 'verlauf'].includes(h.key));
  const country = hidden.filter((h) => ['evolucao', 'verlauf'].includes(h.key));
  const formatLine = (key: string) =>
    formats.countries[key] ?? (formats.sections[key as keyof ReportFormatStrings['sections']] ?? []).map(([, label]) => label).join(' · ');

  return (
    <div className="vt-note-panel" data-testid="note-panel" ref={panel}>
      {firstFlagged && !hintSeen ? (
        <div className="vt-notice" role="status">
          {strings.flagHint}
          <Button
            variant="ghost"
            size="small"
            onClick={() => {
              writeLocal(HINT_KEY, '1');
              setHintSeen(true);
              reportFlagHintDismissed();
            }}
          >
            {strings.gotIt}
          </Button>
        </div>
      ) : null}
      <BlockGrid
        layout={layout}
        resetKey={props.resetKey}
        reduced={reduced}
        handleLabel={(id) => `${strings.dragBlock}: ${sections.find((x) => x.key === id)?.title ?? id}`}
        onLayout={(next) => props.onSaveLayout(rows(next))}
        cells={sections.map((s) => {
          const inLayout = widthOf.has(s.key);
          const menu = inLayout
            ? {
                canHide: !LOCKED.has(s.key),
                canResize: layout.length > 1,
                isHalf: widthOf.get(s.key) === 'half',
                canMoveUp: layout[0]?.id !== s.key,
                canMoveDown: layout[layout.length - 1]?.id !== s.key,
                onHide: () => hide(s.key),
                onToggleWidth: () => resize(s.key),
                onMove: (d: -1 | 1) => move(s.key, d),
              }
            : null;
          return {
            id: s.key,
            draggable: inLayout && layout.length > 1,
            node: (
              <BlockCard
                section={s}
                menu={menu}
                busy={props.busy}
                regenerating={props.regenerating === s.key || props.regenerating === '*'}
                turns={props.turns}
                headerRows={props.headerRowsFor(s.key)}
                locale={props.locale}
                strings={strings}
                formats={formats}
                onAdd={props.onAdd}
                onSave={props.onSave}
                onDelete={props.onDelete}
                onRegenerate={(k) => props.onRegenerate(k, false)}
                onCopy={props.onCopy}
                onJump={props.onJump}
                onPlay={props.onPlay}
                onCarryOver={props.onCarryOver}
                fresh={props.fresh}
                pulse={pulse === s.key}
              />
            ),
          };
        })}
      />
      {hidden.length ? (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="outline" size="small" className="vt-add-section">
              <Plus size={14} aria-hidden /> {strings.addOther}
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent>
            {plain.map((h) => (
              <DropdownMenuItem key={h.key} onSelect={() => add(h.key)}>
                <span className="vt-menu-two-lines">{h.title}</span>
              </DropdownMenuItem>
            ))}
            {lettered.length ? (
              <>
                <DropdownMenuSeparator />
                <DropdownMenuLabel>{formats.menuGroup}</DropdownMenuLabel>
              </>
            ) : null}
            {lettered.map((h) => (
              <DropdownMenuItem key={h.key} onSelect={() => add(h.key)}>
                <span className="vt-menu-two-lines">
                  {h.title}
                  <small>{formatLine(h.key)}</small>
                </span>
              </DropdownMenuItem>
            ))}
            {country.length ? (
              <>
                <DropdownMenuSeparator />
                <DropdownMenuLabel>{formats.menuGroupCountry}</DropdownMenuLabel>
              </>
            ) : null}
            {country.map((h) => (
              <DropdownMenuItem key={h.key} onSelect={() => add(h.key)}>
                <span className="vt-menu-two-lines">
                  {h.title}
                  <small>{formatLine(h.key)}</small>
                </span>
              </DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
      ) : null}
    </div>
  );
}
