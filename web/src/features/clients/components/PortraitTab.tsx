// The Portrait tab: the client's living summary as a grid of blocks the therapist edits and arranges.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { Copy, MoreHorizontal, Plus, X } from 'lucide-react';
import { useLocale } from '@/i18n/useLocale';
import { formatTemplate } from '@/i18n';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { Skeleton } from '@/ui/Skeleton';
import { Dialog, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { clientPageCache, type ClientPageState } from '../lib/pageState';
import { preferenceRow, type ClientPageData, type MethodologyRow } from '../api/pageData';
import { effectivePreferences, isBlockHidden, lookupBlock, methodBlocks, UNIVERSAL_BLOCKS, type MethodRef, type PreferenceRow } from '../portrait/catalog';
import { activeBlocks, displayedSections, isEarlier, methodSet, monthsSince, reviewBadge, seenDay } from '../portrait/sections';
import { blockQuality, mergeStructureIntoBlockContent, structureFromBlockContent } from '../portrait/blockContent';
import { parseStructure, serializeStructure, type PortraitPoint, type PortraitSection, type PortraitStructure } from '../portrait/structure';
import { addPoint, chooseMethodSlug, deletePoint, editPoint, manualMethodType, reinsertPoint } from '../portrait/edits';
import { SectionRegenerations } from '../portrait/regeneration';
import { portraitExportDocument } from '../portrait/exportDocument';
import { exportWithToasts, type ExportFormat } from '@/lib/noteExport/save';
import { SESSION_PROCESSING } from '../lib/poll';
import css from './classes';

const AUTO_UPDATE_RETRY_MS = 45_000;
const SOURCE_NOTE = /\s*\((?:source|источник):[^)]*\)\s*/gi;
const plain = (text: string) => text.replace(SOURCE_NOTE, ' ').trim();

function methodRefs(data: ClientPageData, slug: string): { current: MethodRef; set: MethodRef[] } {
  const bySlug = (s: string) => data.methodologies.find((m) => m.slug === s);
  const current = { slug, id: bySlug(slug)?.id ?? slug };
  const chosen = data.userMethodologyIds
    .map((id) => data.methodologies.find((m) => m.id === id))
    .filter((m): m is MethodologyRow => !!m)
    .map((m) => ({ slug: m.slug, id: m.id }));
  return { current, set: methodSet(current, chosen) };
}

export function PortraitTab({ cloud, page }: { cloud: () => SupabaseClient | null; page: ClientPageState }) {
  const { strings, locale } = useLocale();
  const t = strings.clientPage.overview;
  const data = page.data!;
  const clientId = data.client.id;
  const [picked, setPicked] = useState<{ client: string; slug: string } | null>(null);
  const slug = picked?.client === clientId ? picked.slug : chooseMethodSlug(data.client, data.summary, data.profile.default_method, data.methodologies);
  useEffect(() => setPicked((p) => (p?.client === clientId ? p : { client: clientId, slug })), [clientId, slug]);
  const { current, set } = useMemo(() => methodRefs(data, slug), [data, slug]);
  const slugs = set.map((m) => m.slug);
  const setIds = set.map((m) => m.id);
  const name = useCallback((key: string) => t.blocks[key]?.name ?? key, [t.blocks]);
  const active = useMemo(() => activeBlocks(data.overviewPreferences, set, current.id), [data.overviewPreferences, set, current.id]);
  const structure = useMemo<PortraitStructure | null>(() => {
    if (data.blockContent.blocks.length) return structureFromBlockContent(data.blockContent, setIds);
    return parseStructure(data.summary?.structure ?? null);
    // setIds follows set.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [data.blockContent, data.summary, set]);
  const quality = useMemo(() => blockQuality(data.blockContent, setIds), [data.blockContent, setIds]);
  const sections = useMemo(() => displayedSections(structure?.sections ?? [], active, name, slugs), [structure, active, name, slugs]);
  const [status, setStatus] = useState<Record<string, 'saving' | 'saved'>>({});
  const [busy, setBusy] = useState(false);
  const [adding, setAdding] = useState(false);
  const regen = useRef(new SectionRegenerations());
  const [, setTick] = useState(0);
  const latest = useRef(structure);
  latest.current = structure;

  const sb = cloud();
  const hasPoints = sections.some((s) => s.points.length > 0);
  const processing = data.sessions.some((s) => SESSION_PROCESSING.includes(s.status));

  const applySummary = (summary: Record<string, unknown> | null, keepManual: boolean) => {
    if (!summary) return;
    page.update((d) => {
      const next: ClientPageData = { ...d, summary: summary as ClientPageData['summary'] };
      const parsed = parseStructure(summary.structure ?? null);
      if (parsed && d.blockContent.blocks.length) {
        const ids = Object.fromEntries(d.methodologies.map((m) => [m.slug, m.id]));
        next.blockContent = mergeStructureIntoBlockContent(d.blockContent, parsed, { clientId, primaryMethodId: current.id, methodIds: ids, keepManual, now: new Date().toISOString() });
      }
      return next;
    });
  };

  /** Shows the structure at once and writes it whole; the block content follows without keeping manual work. */
  const write = async (next: PortraitStructure, sectionId: string | null) => {
    const ids = Object.fromEntries(data.methodologies.map((m) => [m.slug, m.id]));
    page.update((d) => ({
      ...d,
      blockContent: mergeStructureIntoBlockContent(d.blockContent, next, { clientId, primaryMethodId: current.id, methodIds: ids, keepManual: false, now: new Date().toISOString() }),
      summary: d.blockContent.blocks.length ? d.summary : { ...(d.summary ?? ({ client_id: clientId } as ClientPageData['summary'] & object)), structure: serializeStructure(next) },
    }));
    if (sectionId) setStatus((s) => ({ ...s, [sectionId]: 'saving' }));
    const r = sb
      ? await sb.functions.invoke('update_overview_summary', { body: { client_id: clientId, structure: JSON.stringify(serializeStructure(next)), methodology_slug: slug } })
      : { error: new Error('no backend') };
    if (r.error) {
      showToast({ title: t.generateFailed, color: 'critical' });
      if (sectionId) setStatus((s) => ({ ...s, [sectionId]: undefined as never }));
      return;
    }
    if (sectionId) {
      setStatus((s) => ({ ...s, [sectionId]: 'saved' }));
      setTimeout(() => setStatus((s) => ({ ...s, [sectionId]: undefined as never })), 2000);
    }
  };

  const base = (): PortraitStructure => latest.current ?? { version: 1, sections: [], segments: {} };

  const savePrefs = async (rows: PreferenceRow[]) => {
    const before = data.overviewPreferences;
    page.update((d) => ({ ...d, overviewPreferences: rows }));
    const body = rows.map((r) => ({ block_key: r.blockKey, methodology_id: r.methodologyId, enabled: r.enabled, sort_order: r.sortOrder, width: r.width, added: r.added }));
    const r = sb ? await sb.functions.invoke('save_overview_preferences', { body: { preferences: body } }) : { data: null, error: new Error('no backend') };
    if (r.error) {
      page.update((d) => ({ ...d, overviewPreferences: before }));
      showToast({ title: t.layoutFailed, color: 'critical' });
      return;
    }
    const saved = (r.data as { preferences?: Record<string, unknown>[] } | null)?.preferences;
    if (saved) page.update((d) => ({ ...d, overviewPreferences: saved.map(preferenceRow) }));
  };

  /** The layout after a change: every row of the client's scope, in shown order, sort orders (i + 1) × 10. */
  const layoutWith = (change: (rows: PreferenceRow[]) => PreferenceRow[]): PreferenceRow[] => {
    const eff = effectivePreferences(data.overviewPreferences, set, current.id).sort((a, b) => a.sortOrder - b.sortOrder);
    const changed = change(eff).map((r, i) => ({ ...r, sortOrder: (i + 1) * 10 }));
    // Lens rows of other methods keep their stored enabled and added values.
    const stored = new Map(data.overviewPreferences.map((r) => [`${r.methodologyId}|${r.blockKey}`, r]));
    return changed.map((r) => {
      if (r.methodologyId === null || r.methodologyId === current.id) return r;
      const old = stored.get(`${r.methodologyId}|${r.blockKey}`);
      return old ? { ...r, enabled: old.enabled, added: old.added } : r;
    });
  };

  const hide = (key: string) => void savePrefs(layoutWith((rows) => rows.map((r) => (r.blockKey === key ? { ...r, enabled: false } : r))));
  const toggleWidth = (key: string) =>
    void savePrefs(layoutWith((rows) => rows.map((r) => (r.blockKey === key ? { ...r, width: r.width === 'half' ? 'full' : 'half' } : r))));
  const enable = (key: string) => {
    const entry = lookupBlock(key);
    const methodId = entry?.methodologySlug ? set.find((m) => m.slug === entry.methodologySlug)?.id ?? null : null;
    void savePrefs(
      layoutWith((rows) => {
        const without = rows.filter((r) => r.blockKey !== key);
        const row = rows.find((r) => r.blockKey === key) ?? { blockKey: key, methodologyId: methodId, enabled: true, sortOrder: 0, width: 'full' as const, added: false };
        return [...without, { ...row, enabled: true, added: methodId !== null && methodId !== current.id ? true : row.added }];
      }),
    );
    const content = sections.find((s) => s.blockKey === key);
    if (!content?.points.length && !entry?.manualEntry && !entry?.liveFromNotes && sb) {
      void sb.functions.invoke('generate_overview_summary', { body: { client_id: clientId, fill_missing: true } }).then((r) => {
        if (!r.error) applySummary((r.data as { summary?: Record<string, unknown> } | null)?.summary ?? null, true);
      });
    }
  };

  const regenerateAll = async () => {
    if (!sb || busy) return;
    setBusy(true);
    const body = hasPoints ? { client_id: clientId, incremental: true, methodology_slug: slug } : { client_id: clientId, selective: true, methodology_slug: slug };
    const r = await sb.functions.invoke('generate_overview_summary', { body });
    setBusy(false);
    if (r.error) {
      const ctx = (r.error as { context?: unknown }).context;
      const code = ctx instanceof Response ? (((await ctx.clone().json().catch(() => ({}))) as { error?: string }).error ?? '') : '';
      showToast({ title: code === 'llm_provider_unavailable' ? t.notReady : t.generateFailed, color: 'critical' });
      return;
    }
    const out = (r.data ?? {}) as { status?: string; summary?: Record<string, unknown> };
    if (out.status === 'no_sources') showToast({ title: t.noSources });
    else if (out.status === 'generation_in_progress') showToast({ title: t.inProgress });
    else if (out.status === 'generated' || out.status === 'up_to_date') {
      applySummary(out.summary ?? null, true);
      if (out.status === 'generated') showToast({ title: formatTemplate(t.updated, { name: data.client.display_name ?? '' }) });
    }
  };

  const regenerateSection = async (key: string) => {
    if (!sb) return;
    const snapshot = base();
    setTick((n) => n + 1);
    const outcome = await regen.current.run(
      key,
      async (signal) => {
        const r = await sb.functions.invoke('generate_overview_summary', { body: { client_id: clientId, selective: true, block_keys: [key], methodology_slug: slug }, signal });
        if (r.error) throw r.error;
        return r.data as { status?: string; summary?: Record<string, unknown> };
      },
      async () => {
        await write(snapshot, null);
        showToast({ title: t.restored });
      },
    );
    setTick((n) => n + 1);
    if (outcome.kind === 'done') applySummary(outcome.result.summary ?? null, true);
    else if (outcome.kind === 'failed') showToast({ title: t.generateFailed, color: 'critical' });
  };

  const stopSection = async (key: string) => {
    await regen.current.stop(key);
    setTick((n) => n + 1);
  };

  const onEditPoint = (section: PortraitSection, point: PortraitPoint, text: string) => {
    if (text === point.text) return;
    const cur = base();
    if (!text.trim()) return onDeletePoint(section, point);
    void write(editPoint(cur, section.id, point.id, text, new Date().toISOString()), section.id);
  };
  const onDeletePoint = (section: PortraitSection, point: PortraitPoint) => {
    const index = section.points.findIndex((p) => p.id === point.id);
    void write(deletePoint(base(), section.id, point.id), section.id);
    showToast({ title: t.pointDeleted, durationMs: 6000, actions: [{ label: strings.clientPage.header.undo, onClick: () => void write(reinsertPoint(base(), section.id, point, index), section.id) }] });
  };
  const onAddPoint = (section: PortraitSection, text: string) => {
    if (!text.trim()) return;
    void write(addPoint(base(), section, text.trim(), new Date().toISOString()), section.id);
  };

  const copySection = async (section: PortraitSection) => {
    const text = [section.heading, ...section.points.map((p) => `• ${plain(p.text)}`)].join('\n');
    try {
      await navigator.clipboard.writeText(text);
      showToast({ title: t.sectionCopied });
    } catch {
      showToast({ title: t.copyFailed, color: 'critical' });
    }
  };

  const exportAs = async (format: ExportFormat): Promise<void> => {
    const texts = strings.exportDoc;
    const doc = portraitExportDocument(
      {
        clientName: data.client.display_name ?? '',
        methodName: (strings.methodologyNames as Record<string, string>)[slug] ?? null,
        therapistName: typeof data.profile.full_name === 'string' ? data.profile.full_name : null,
        sections: sections.map((s) => ({ heading: s.heading, points: s.points.map((p) => ({ text: plain(p.text) })) })),
        locale,
        today: new Date(),
      },
      texts,
    );
    await exportWithToasts(doc, format, { ...texts, empty: t.exportEmpty, retry: strings.vaxo.toasts.retry }, 'portrait-export', () => void exportAs(format));
  };

  // Once per client and method in this page load, the portrait is brought up to date quietly.
  const generating = !!data.client.overview_generation_started_at;
  const hasSources = data.sessions.length > 0 || data.files.length > 0;
  useEffect(() => {
    const key = `${clientId}|${slug}`;
    const client = cloud();
    if (!client || generating || !hasSources || clientPageCache.portraitUpdated.has(key)) return;
    clientPageCache.portraitUpdated.add(key);
    let retry: ReturnType<typeof setTimeout> | null = null;
    const attempt = async (again: boolean) => {
      const r = await client.functions.invoke('generate_overview_summary', { body: { client_id: clientId, incremental: true, methodology_slug: slug } });
      if (r.error) {
        if (again) retry = setTimeout(() => void attempt(false), AUTO_UPDATE_RETRY_MS);
        return;
      }
      const out = (r.data ?? {}) as { status?: string; summary?: Record<string, unknown> };
      if (out.status === 'generated') applySummary(out.summary ?? null, true);
    };
    void attempt(true);
    return () => {
      if (retry) clearTimeout(retry);
    };
    // Runs when the client, method or sources change; the summary apply reads the latest state.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [clientId, slug, generating, hasSources]);

  if (data.sessions.length === 0 && !data.client.is_demo && !hasPoints) {
    return <EmptyState data-testid="portrait-empty" title={t.emptyTitle} description={t.emptyText} />;
  }
  if ((processing || data.client.overview_generation_started_at) && !hasPoints && !data.summary?.body) {
    return (
      <section className={css.card} data-testid="portrait-preparing">
        <h2 className={css.cardTitle}>{t.preparingTitle}</h2>
        <p className={css.muted}>{t.preparingText}</p>
        <Skeleton style={{ height: 120 }} />
      </section>
    );
  }

  const addable = [...UNIVERSAL_BLOCKS, ...slugs.flatMap((s) => methodBlocks(s))].filter(
    (e) => !e.locked && !active.some((a) => a.blockKey === e.blockKey) && !isBlockHidden(e.blockKey, slugs),
  );
  const qualityFlag = (data.summary?.quality_flags ?? []).includes('overview_sources_truncated');

  return (
    <div data-testid="portrait" className={css.list}>
      <div className={css.tabBar}>
        {data.client.overview_dirty_at || data.client.overview_generation_started_at ? (
          <p className={css.banner} role="status">
            {t.updating} <span className={css.muted}>{t.aboutMinute}</span>
          </p>
        ) : (
          <span />
        )}
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="ghost" size="small" aria-label={t.menu} data-testid="portrait-menu">
              <MoreHorizontal size={16} aria-hidden="true" />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {data.sessions.length ? <DropdownMenuItem onSelect={() => void regenerateAll()}>{t.regenerate}</DropdownMenuItem> : null}
            <DropdownMenuItem disabled={!hasPoints} onSelect={() => void exportAs('pdf')} data-testid="portrait-export-pdf">
              {t.exportPdf}
            </DropdownMenuItem>
            <DropdownMenuItem disabled={!hasPoints} onSelect={() => void exportAs('markdown')} data-testid="portrait-export-markdown">
              {t.exportMarkdown}
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      {qualityFlag ? <p className={css.warning}>{t.sourcesTruncated}</p> : null}
      {structure || active.length ? (
        <div className={css.grid}>
          {sections.map((s) => (
            <SectionCard
              key={s.id}
              section={s}
              quality={s.blockKey ? quality[s.blockKey]?.combined ?? null : null}
              qualityTitle={
                s.blockKey && quality[s.blockKey]
                  ? formatTemplate(t.reviewTitle, {
                      quality: pct(quality[s.blockKey].quality),
                      faithfulness: pct(quality[s.blockKey].faithfulness),
                    })
                  : ''
              }
              status={status[s.id]}
              busy={busy && s.points.length === 0}
              regenerating={s.blockKey ? regen.current.isRunning(s.blockKey) : false}
              locale={locale}
              onEdit={onEditPoint}
              onDelete={onDeletePoint}
              onAdd={onAddPoint}
              onCopy={() => void copySection(s)}
              onHide={s.blockKey && !lookupBlock(s.blockKey)?.locked ? () => hide(s.blockKey as string) : null}
              onWidth={s.blockKey ? () => toggleWidth(s.blockKey as string) : null}
              onRegenerate={s.blockKey && !lookupBlock(s.blockKey)?.manualEntry && !lookupBlock(s.blockKey)?.liveFromNotes ? () => void regenerateSection(s.blockKey as string) : null}
              onStop={s.blockKey ? () => void stopSection(s.blockKey as string) : null}
            />
          ))}
        </div>
      ) : data.summary?.body ? (
        <NoteCard cloud={cloud} page={page} slug={slug} methodId={current.id} />
      ) : (
        <div className={css.grid}>
          {t.placeholders.map((h) => (
            <section key={h} className={`${css.card} ${css.section}`}>
              <h3 className={css.cardTitle}>{h}</h3>
              <p className={css.placeholderRow}>{t.addPoint}</p>
            </section>
          ))}
        </div>
      )}
      {addable.length ? (
        <Button variant="outline" onClick={() => setAdding(true)} data-testid="portrait-add-section">
          <Plus size={16} aria-hidden="true" /> {t.addOther}
        </Button>
      ) : null}
      <AddSectionDialog open={adding} onClose={() => setAdding(false)} entries={addable.map((e) => e.blockKey)} onAdd={(k) => enable(k)} />
    </div>
  );
}

const pct = (v: number | null) => (v === null ? '—' : `${Math.round(v * 100)}%`);

interface SectionCardProps {
  section: PortraitSection;
  quality: number | null;
  qualityTitle: string;
  status: 'saving' | 'saved' | undefined;
  busy: boolean;
  regenerating: boolean;
  locale: string;
  onEdit: (s: PortraitSection, p: PortraitPoint, text: string) => void;
  onDelete: (s: PortraitSection, p: PortraitPoint) => void;
  onAdd: (s: PortraitSection, text: string) => void;
  onCopy: () => void;
  onHide: (() => void) | null;
  onWidth: (() => void) | null;
  onRegenerate: (() => void) | null;
  onStop: (() => void) | null;
}

function SectionCard(p: SectionCardProps) {
  const { strings } = useLocale();
  const t = strings.clientPage.overview;
  const { section } = p;
  const now = new Date();
  const fresh = section.points.filter((x) => !isEarlier(x, section.blockKey, now));
  const earlier = section.points.filter((x) => isEarlier(x, section.blockKey, now));
  const badge = reviewBadge(p.quality);
  const [draft, setDraft] = useState('');
  return (
    <section className={`${css.card} ${css.section}`} data-width={section.width} data-testid="portrait-section" data-block={section.blockKey ?? ''}>
      <div className={css.sectionHead}>
        <h3>{section.heading}</h3>
        {badge ? (
          <span className={css.review} data-tone={badge} title={p.qualityTitle}>
            {t.review}
          </span>
        ) : null}
        {p.status ? <span className={css.muted}>{p.status === 'saving' ? t.saving : t.saved}</span> : null}
        {p.regenerating || p.busy ? <span className="vt-spinner" aria-hidden="true" /> : null}
        <button type="button" className={css.iconButton} aria-label={t.copySection} title={t.copySection} onClick={p.onCopy}>
          <Copy size={14} aria-hidden="true" />
        </button>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <button type="button" className={css.iconButton} aria-label={t.sectionMenu}>
              <MoreHorizontal size={14} aria-hidden="true" />
            </button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {p.regenerating && p.onStop ? <DropdownMenuItem onSelect={p.onStop}>{t.stop}</DropdownMenuItem> : null}
            {!p.regenerating && p.onRegenerate ? <DropdownMenuItem onSelect={p.onRegenerate}>{t.regenerate}</DropdownMenuItem> : null}
            {p.onWidth ? <DropdownMenuItem onSelect={p.onWidth}>{section.width === 'half' ? t.makeWide : t.makeNarrow}</DropdownMenuItem> : null}
            {p.onHide ? <DropdownMenuItem onSelect={p.onHide}>{t.hide}</DropdownMenuItem> : null}
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      {p.busy ? <Skeleton style={{ height: 40 }} /> : null}
      <ul className={css.points}>
        {fresh.map((pt) => (
          <PointRow key={pt.id} point={pt} onSave={(text) => p.onEdit(section, pt, text)} onDelete={() => p.onDelete(section, pt)} />
        ))}
      </ul>
      {earlier.length ? (
        <details>
          <summary className={css.muted}>{formatTemplate(t.earlier, { count: earlier.length })}</summary>
          <ul className={css.points}>
            {earlier.map((pt) => {
              const day = seenDay(pt);
              const month = day ? new Intl.DateTimeFormat(p.locale, { month: 'long', year: 'numeric', timeZone: 'UTC' }).format(new Date(`${day}T12:00:00Z`)) : '';
              return (
                <li key={pt.id} className={css.point}>
                  {plain(pt.text)}
                  <span className={css.pointMeta}>{formatTemplate(t.notHeardSince, { month, n: day ? monthsSince(day, now) : 0 })}</span>
                </li>
              );
            })}
          </ul>
        </details>
      ) : null}
      <input
        className={css.search}
        placeholder={t.addPoint}
        aria-label={`${t.addPoint} ${section.heading}`}
        value={draft}
        onChange={(e) => setDraft(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && draft.trim()) {
            p.onAdd(section, draft);
            setDraft('');
          }
        }}
      />
    </section>
  );
}

function PointRow({ point, onSave, onDelete }: { point: PortraitPoint; onSave: (text: string) => void; onDelete: () => void }) {
  const { strings } = useLocale();
  const t = strings.clientPage.overview;
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(point.text);
  useEffect(() => setText(point.text), [point.text]);
  return (
    <li className={css.point} data-testid="portrait-point">
      {editing ? (
        <textarea
          className={css.textarea}
          aria-label={t.editPoint}
          value={text}
          autoFocus
          onChange={(e) => setText(e.target.value)}
          onBlur={() => {
            setEditing(false);
            onSave(text);
          }}
        />
      ) : (
        <>
          <button type="button" className={css.rowTitle} style={{ fontWeight: 400, whiteSpace: 'normal' }} onClick={() => setEditing(true)}>
            {plain(point.text)}
          </button>
          {point.level ? <span className={css.pointMeta}>{t.levels[point.level]}</span> : null}
          <button type="button" className={css.iconButton} aria-label={t.deletePoint} title={t.deletePoint} onClick={onDelete}>
            <X size={12} aria-hidden="true" />
          </button>
        </>
      )}
    </li>
  );
}

function NoteCard({ cloud, page, slug, methodId }: { cloud: () => SupabaseClient | null; page: ClientPageState; slug: string; methodId: string }) {
  const { strings } = useLocale();
  const t = strings.clientPage.overview;
  const data = page.data!;
  const [text, setText] = useState(data.summary?.body ?? '');
  const [editing, setEditing] = useState(false);
  useEffect(() => setText(data.summary?.body ?? ''), [data.summary?.body]);
  const save = async () => {
    setEditing(false);
    const before = data.summary?.body ?? '';
    if (text === before) return;
    const sb = cloud();
    const body = text.trim() || null;
    const row = { client_id: data.client.id, method_type: manualMethodType(slug), methodology_id: methodId, body, summary_source: 'manual', quality_flags: [] };
    const { data: saved, error } = sb ? await sb.from('client_summaries').upsert(row, { onConflict: 'client_id' }).select('*').maybeSingle() : { data: null, error: new Error('no backend') };
    if (error) {
      setText(before);
      showToast({ title: strings.clientPage.header.saveFailed, color: 'critical' });
      return;
    }
    page.update((d) => ({ ...d, summary: (saved as ClientPageData['summary']) ?? d.summary }));
    showToast({ title: t.noteSaved });
  };
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(text);
      showToast({ title: t.copied });
    } catch {
      showToast({ title: t.copyFailed, color: 'critical', actions: [{ label: strings.clientPage.sessions.retry, onClick: () => void copy() }] });
    }
  };
  return (
    <section className={css.card} data-testid="portrait-note">
      <div className={css.sectionHead}>
        <h3>{t.noteTitle}</h3>
        <Button variant="ghost" size="small" onClick={() => void copy()}>
          {t.copySummary}
        </Button>
      </div>
      {editing ? (
        <textarea className={css.textarea} aria-label={t.noteField} value={text} autoFocus onChange={(e) => setText(e.target.value)} onBlur={() => void save()} />
      ) : (
        <button type="button" className={css.rowTitle} style={{ fontWeight: 400, whiteSpace: 'pre-wrap' }} onClick={() => setEditing(true)}>
          {text}
        </button>
      )}
    </section>
  );
}

function AddSectionDialog({ open, onClose, entries, onAdd }: { open: boolean; onClose: () => void; entries: string[]; onAdd: (key: string) => void }) {
  const { strings } = useLocale();
  const t = strings.clientPage.overview;
  const [q, setQ] = useState('');
  const [group, setGroup] = useState<string>('all');
  const fold = (s: string) => s.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
  const groups = [...new Set(entries.map((k) => (k.includes(':') ? k.split(':')[0] : 'universal')))];
  const matches = entries.filter((k) => {
    const g = k.includes(':') ? k.split(':')[0] : 'universal';
    if (group !== 'all' && g !== group) return false;
    const b = t.blocks[k];
    return fold(`${b?.name ?? k} ${b?.description ?? ''}`).includes(fold(q.trim()));
  });
  const methodNames = strings.methodologyNames as Record<string, string>;
  return (
    <Dialog open={open} onOpenChange={(o) => !o && onClose()}>
      <DialogContent data-testid="portrait-add-dialog">
        <div className={css.dialogBody}>
          <DialogTitle>{t.addTitle}</DialogTitle>
          <DialogDescription>{t.addText}</DialogDescription>
          <input className={css.search} placeholder={t.addSearch} aria-label={t.addSearch} value={q} onChange={(e) => setQ(e.target.value)} />
          {groups.length > 1 ? (
            <div className={css.actions}>
              <Button size="small" variant={group === 'all' ? 'solid' : 'outline'} onClick={() => setGroup('all')}>
                {formatTemplate(t.all, { n: entries.length })}
              </Button>
              {groups.map((g) => (
                <Button key={g} size="small" variant={group === g ? 'solid' : 'outline'} onClick={() => setGroup(g)}>
                  {g === 'universal'
                    ? formatTemplate(t.universal, { n: entries.filter((k) => !k.includes(':')).length })
                    : `${methodNames[g] ?? g} ${entries.filter((k) => k.startsWith(`${g}:`)).length}`}
                </Button>
              ))}
            </div>
          ) : null}
          {matches.length === 0 ? (
            <div>
              <p className={css.cardTitle}>{t.nothingFound}</p>
              <p className={css.muted}>{t.nothingFoundHint}</p>
            </div>
          ) : (
            <ul className={css.dialogList}>
              {matches.map((k) => (
                <li key={k}>
                  <button
                    type="button"
                    className={css.pick}
                    onClick={() => {
                      onAdd(k);
                      onClose();
                    }}
                  >
                    <span className={css.rowMain}>
                      <strong>{t.blocks[k]?.name ?? k}</strong>
                      {t.blocks[k]?.description ? <span className={css.muted}>{t.blocks[k]?.description}</span> : null}
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
