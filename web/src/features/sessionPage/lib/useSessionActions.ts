// The page's actions on the whole session: the summary's method and regeneration, export, copy,
// delete, retry, speaker roles, carry-over and the free notes.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { NextRouter } from 'next/router';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { invoke, isDesktopShell } from '@/desktop';
import { showToast } from '@/lib/toast';
import { listDraftViews } from '@/features/recording';
import { uploadPipeline } from '@/features/upload';
import { deleteSessionPageDataCache, loadSessionNotes, reconcileById } from '../api/pageData';
import type { SessionPageData } from '../api/types';
import {
  activeTemplateId,
  callFn,
  deleteSessionNote,
  generateNote,
  insertNotePoint,
  insertSessionNote,
  setSessionMethodology,
  updateSessionNote,
} from '../api/writes';
import { summaryClipboardText } from './copyText';
import { formatLetteredPoint, isReportFormat, parseLetteredPoint, type HeaderInput, type ReportFormatStrings } from './reportFormats';
import { rebuildEstimate, type Section } from './sections';
import { exportWithToasts } from '@/lib/noteExport/save';
import { sessionExportDocument, type ExportFormat } from './sessionExport';
import { reportCopied, reportExported } from './telemetry';

interface Args {
  client: SupabaseClient | null;
  data: SessionPageData | null;
  update: (change: (d: SessionPageData) => SessionPageData) => void;
  reload: (quiet?: boolean) => Promise<void>;
  router: NextRouter;
  strings: Strings;
  locale: string;
  sections: Section[];
  headerInput: HeaderInput;
  methodLabel: (id: string | null) => string | null;
  onNoteRun: () => void;
  /** The note writer added points: the ids there were before, and whether it rebuilt a summary. */
  onProduced: (before: readonly string[], regeneration: boolean) => void;
}

const autoAsked = new Set<string>();
const firstLayouts = new Set<string>();

export function useSessionActions({ client, data, update, reload, router, strings, locale, sections, headerInput, methodLabel, onNoteRun, onProduced }: Args) {
  const t = strings.sessionPage;
  const dataRef = useRef(data);
  dataRef.current = data;
  const generation = useRef(0);
  const [banner, setBanner] = useState<{ method: string; low: number; high: number; previousMethod: string | null; switched: boolean } | null>(null);
  const [methodAsk, setMethodAsk] = useState<{ id: string; name: string } | null>(null);
  const [deleting, setDeleting] = useState(false);

  // ---- methods ----
  const methodChoices = useMemo(() => {
    if (!data) return [];
    const chosen = new Set(data.userMethodologyIds);
    const list = chosen.size ? data.methodologies.filter((m) => chosen.has(m.id)) : data.methodologies;
    return list.map((m) => ({ id: m.id, label: methodLabel(m.id) ?? m.slug }));
  }, [data, methodLabel]);

  const activeMethodId = useMemo(() => {
    if (!data) return null;
    const bySlug = (slug: unknown) => (typeof slug === 'string' ? (data.methodologies.find((m) => m.slug === slug)?.id ?? null) : null);
    return (
      data.session.methodology_id ??
      data.summaryLayout.catalog?.methodologyId ??
      data.client.methodology_id ??
      bySlug(data.client.method_override) ??
      bySlug(data.profile.default_method)
    );
  }, [data]);

  const requestNote = useCallback(
    async (mode: { auto: boolean; switchedTo?: string | null; previousMethod?: string | null }) => {
      const d = dataRef.current;
      if (!client || !d) return;
      if (!d.transcript) {
        console.error('regenerate_note: session has no transcript yet');
        return;
      }
      const hasAi = d.notePoints.some((p) => p.source === 'ai' || !!p.original_ai_text);
      const regeneration = !mode.auto && (!!mode.switchedTo || d.session.note_status === 'ready' || hasAi);
      const template = d.note?.note_template_id ?? (await activeTemplateId(client));
      if (!template) {
        console.error('regenerate_note: no note template available');
        return;
      }
      const mine = (generation.current += 1);
      onNoteRun();
      const methodName = methodLabel(mode.switchedTo ?? activeMethodId) ?? t.summary.summaryLabel;
      if (regeneration) {
        const est = rebuildEstimate(d.transcript.duration_seconds ?? 0);
        setBanner({ method: methodName, ...est, previousMethod: mode.previousMethod ?? null, switched: !!mode.switchedTo });
      } else update((x) => ({ ...x, session: { ...x.session, note_status: 'generating' } }));
      const before = d.notePoints.map((p) => p.id);
      const outcome = await generateNote(client, { session_id: d.session.id, transcript_id: d.transcript.id, note_template_id: template, auto: mode.auto });
      await reload(true);
      if (mine !== generation.current) return;
      setBanner(null);
      if (outcome === 'failed') {
        if (!mode.auto) showToast({ title: t.summary.summaryFailed, color: 'critical', actions: [{ label: strings.vaxo.toasts.retry, onClick: () => void requestNote(mode) }] });
        return;
      }
      if (outcome !== 'produced') return;
      onProduced(before, regeneration);
      if (regeneration) showToast({ title: t.summary.summaryRebuilt(methodName), color: 'positive' });
      else showToast({ title: t.summary.summaryReady, color: 'positive', actions: [{ label: t.summary.open, onClick: () => void router.push({ pathname: '/sessions/[id]', query: { id: d.session.id } }) }] });
    },
    [client, update, reload, router, activeMethodId, methodLabel, onNoteRun, onProduced, strings, t],
  );

  const autoNoteOnce = useCallback(
    (sessionId: string) => {
      if (autoAsked.has(sessionId)) return;
      autoAsked.add(sessionId);
      void requestNote({ auto: true });
    },
    [requestNote],
  );

  const switchMethod = useCallback(
    async (id: string, regenerate: boolean) => {
      const d = dataRef.current;
      if (!client || !d) return;
      const previous = d.session.methodology_id;
      update((x) => ({ ...x, session: { ...x.session, methodology_id: id } }));
      if (!(await setSessionMethodology(client, d.session.id, d.session.therapist_id, id))) {
        update((x) => ({ ...x, session: { ...x.session, methodology_id: previous } }));
        console.warn('session_methodology_persist_failed');
        return;
      }
      if (regenerate) await requestNote({ auto: false, switchedTo: id, previousMethod: previous });
    },
    [client, update, requestNote],
  );

  const pickMethod = useCallback(
    (id: string) => {
      const d = dataRef.current;
      const m = d?.methodologies.find((x) => x.id === id);
      if (!d || !m || id === activeMethodId) return;
      const has = d.notePoints.some((p) => !p.deleted_at && p.block_key.startsWith(`${m.slug}:`));
      if (has) void switchMethod(id, false);
      else setMethodAsk({ id, name: methodLabel(id) ?? m.slug });
    },
    [activeMethodId, methodLabel, switchMethod],
  );

  const cancelBanner = useCallback(() => {
    generation.current += 1;
    const b = banner;
    setBanner(null);
    if (b?.switched && client && dataRef.current) {
      const d = dataRef.current;
      update((x) => ({ ...x, session: { ...x.session, methodology_id: b.previousMethod } }));
      void setSessionMethodology(client, d.session.id, d.session.therapist_id, b.previousMethod);
    }
  }, [banner, client, update]);

  // ---- copy and export ----
  const copyText = useCallback(
    async (text: string, content: 'summary' | 'section' = 'section') => {
      try {
        await navigator.clipboard.writeText(text);
        reportCopied(content, text.length);
        showToast({ key: 'section-copy', title: t.summary.copied, color: 'positive' });
      } catch {
        showToast({ key: 'section-copy', title: t.share.copyFailed, message: t.share.copyFailedBody, color: 'critical' });
      }
    },
    [t],
  );

  const formats = strings.clientPage.overview.reportFormats as unknown as ReportFormatStrings;
  const copySummary = useCallback(() => {
    void copyText(summaryClipboardText(sections, formats, headerInput), 'summary');
  }, [sections, formats, headerInput, copyText]);

  const exportAs = useCallback(
    async (format: ExportFormat) => {
      const d = dataRef.current;
      if (!d) return;
      const texts = strings.exportDoc;
      const doc = sessionExportDocument(
        {
          clientName: d.client.display_name ?? '',
          sessionDate: d.session.session_date,
          methodName: methodLabel(activeMethodId),
          therapistName: (typeof d.profile.full_name === 'string' && d.profile.full_name.trim()) || texts.therapistFallback,
          sections,
          header: headerInput,
          locale,
          today: new Date(),
        },
        texts,
        formats,
      );
      if (await exportWithToasts(doc, format, { ...texts, empty: texts.nothingToExport, retry: strings.vaxo.toasts.retry }, 'session-export', () => void exportAs(format))) reportExported(format);
    },
    [strings, methodLabel, activeMethodId, sections, headerInput, locale, formats],
  );

  // ---- delete, retry, roles ----
  const deleteSession = useCallback(async (): Promise<boolean> => {
    const d = dataRef.current;
    if (!client || !d) return false;
    setDeleting(true);
    const r = await callFn(client, 'delete_session', { session_id: d.session.id });
    setDeleting(false);
    if (r.error) {
      showToast({ title: t.deleteDialog.failed, color: 'critical', actions: [{ label: strings.vaxo.toasts.retry, onClick: () => void deleteSession() }] });
      void reload(true);
      return false;
    }
    deleteSessionPageDataCache(d.session.therapist_id, d.session.id);
    showToast({ title: t.deleteDialog.done, color: 'positive' });
    if (d.client.id) void router.push({ pathname: '/clients/[id]', query: { id: d.client.id, tab: 'sessions' } });
    else void router.push('/');
    return true;
  }, [client, reload, router, strings, t]);

  const canReopenUpload = useCallback(async (): Promise<boolean> => {
    const d = dataRef.current;
    if (!d || !isDesktopShell()) return false;
    try {
      const draft = (await listDraftViews()).find((x) => x.session_id === d.session.id && x.session_therapist_id === d.session.therapist_id && !x.uploaded_at_ms);
      if (!draft) return false;
      await invoke('recording_file_size', { path: draft.path });
      return true;
    } catch {
      return false;
    }
  }, []);

  const retryProcessing = useCallback(async () => {
    const d = dataRef.current;
    if (!client || !d || d.session.status !== 'failed') return;
    const r = await callFn<{ status?: string }>(client, 'retry_session_processing', { session_id: d.session.id, allow_upload_reopen: await canReopenUpload() });
    if (r.error) {
      if (r.error.code === 'audio_already_deleted') showToast({ title: t.transcript.audioDeleted, color: 'critical' });
      else showToast({ title: t.transcript.retryFailed, color: 'critical', actions: [{ label: strings.vaxo.toasts.retry, onClick: () => void retryProcessing() }] });
      return;
    }
    if (r.data?.status === 'uploading') void uploadPipeline.reconcileRecordings();
    else await callFn(client, 'source_processing_router', { session_id: d.session.id });
    await reload(true);
  }, [client, reload, canReopenUpload, strings, t]);

  const swapAll = useCallback(async () => {
    const d = dataRef.current;
    if (!client || !d) return;
    const r = await callFn(client, 'swap_transcript_roles', { session_id: d.session.id });
    if (r.error) {
      if (r.error.code === 'note_generating') showToast({ title: t.transcript.swapGenerating, color: 'warning' });
      else showToast({ title: t.transcript.swapFailed, color: 'critical', actions: [{ label: strings.vaxo.toasts.retry, onClick: () => void swapAll() }] });
      return;
    }
    await reload(true);
    showToast({
      key: 'roles-swapped',
      title: t.transcript.rolesSwapped,
      message: d.note?.edited_body ? `${t.transcript.regenerateAfterSwap} ${t.transcript.editsOverwritten}` : t.transcript.regenerateAfterSwap,
      required: true,
      actions: [
        { label: t.transcript.later, onClick: () => undefined },
        { label: t.transcript.regenerate, onClick: () => void requestNote({ auto: false }) },
      ],
    });
  }, [client, reload, requestNote, strings, t]);

  const swapTurn = useCallback(
    async (segmentId: string) => {
      const d = dataRef.current;
      if (!client || !d) return;
      const r = await callFn(client, 'swap_transcript_roles', { session_id: d.session.id, segment_id: segmentId });
      if (r.error) showToast({ title: r.error.code === 'note_generating' ? t.transcript.swapGenerating : t.transcript.turnSwapFailed, color: r.error.code === 'note_generating' ? 'warning' : 'critical' });
      else await reload(true);
    },
    [client, reload, t],
  );

  // ---- blocks ----
  const blockAdded = useCallback(
    (key: string, hadPoints: boolean, regenerate: (key: string) => void) => {
      if (!hadPoints) regenerate(key);
      if (isReportFormat(key)) showToast({ key: 'report-format-added', title: t.summary.formatAdded(formats.titles[key]), message: t.summary.formatAddedBody });
    },
    [t, formats],
  );

  /** Copies the bodies of one letter from the latest earlier note that has them. */
  const carryOver = useCallback(
    async (blockKey: string, letter: string): Promise<boolean> => {
      const d = dataRef.current;
      if (!client || !d) return false;
      const { data: rows } = await client
        .from('sessions')
        .select('id, session_date, created_at')
        .eq('client_id', d.client.id)
        .neq('id', d.session.id)
        .order('session_date', { ascending: false, nullsFirst: false })
        .order('created_at', { ascending: false })
        .limit(40);
      const mine = `${d.session.session_date ?? ''}|${d.session.created_at ?? ''}`;
      const earlier = ((rows ?? []) as { id: string; session_date: string | null; created_at: string | null }[]).filter((r) => `${r.session_date ?? ''}|${r.created_at ?? ''}` < mine);
      if (!earlier.length) return false;
      const { data: pts } = await client
        .from('note_points_live')
        .select('session_id, text, block_key, deleted_at, created_at')
        .in('session_id', earlier.map((r) => r.id))
        .eq('block_key', blockKey)
        .order('created_at', { ascending: true });
      const live = ((pts ?? []) as { session_id: string; text: string; deleted_at: string | null }[]).filter((p) => !p.deleted_at);
      for (const s of earlier) {
        const bodies = live.filter((p) => p.session_id === s.id).map((p) => parseLetteredPoint(p.text)).filter((p) => p.letter === letter && p.body);
        if (!bodies.length) continue;
        for (const b of bodies) {
          const stored = await insertNotePoint(client, { therapist_id: d.session.therapist_id, session_id: d.session.id, block_key: blockKey, text: formatLetteredPoint(letter, b.body) });
          if (stored) update((x) => ({ ...x, notePoints: [...x.notePoints, stored] }));
        }
        return true;
      }
      return false;
    },
    [client, update],
  );

  const claimFirstLayout = useCallback((key: string) => {
    if (firstLayouts.has(key)) return false;
    firstLayouts.add(key);
    return true;
  }, []);

  // ---- free notes ----
  const addFreeNote = useCallback(
    async (text: string): Promise<boolean> => {
      const d = dataRef.current;
      const body = text.trim();
      if (!client || !d || !body) return false;
      const row = await insertSessionNote(client, { therapist_id: d.session.therapist_id, session_id: d.session.id, text: body, position: d.sessionNotes.length });
      if (!row) return false;
      update((x) => ({ ...x, sessionNotes: [...x.sessionNotes, row] }));
      return true;
    },
    [client, update],
  );
  const editFreeNote = useCallback(
    async (id: string, text: string) => {
      const d = dataRef.current;
      const body = text.trim();
      if (!client || !d || !body) return;
      const old = d.sessionNotes;
      update((x) => ({ ...x, sessionNotes: x.sessionNotes.map((n) => (n.id === id ? { ...n, text: body } : n)) }));
      if (!(await updateSessionNote(client, id, { text: body }))) update((x) => ({ ...x, sessionNotes: old }));
    },
    [client, update],
  );
  const deleteFreeNote = useCallback(
    async (id: string) => {
      const d = dataRef.current;
      if (!client || !d) return;
      const old = d.sessionNotes;
      update((x) => ({ ...x, sessionNotes: x.sessionNotes.filter((n) => n.id !== id) }));
      if (!(await deleteSessionNote(client, id))) update((x) => ({ ...x, sessionNotes: old }));
    },
    [client, update],
  );
  const reorderFreeNotes = useCallback(
    async (ids: string[]) => {
      const d = dataRef.current;
      if (!client || !d) return;
      const old = d.sessionNotes;
      const next = ids.map((id, position) => ({ ...(old.find((n) => n.id === id) as (typeof old)[number]), position }));
      update((x) => ({ ...x, sessionNotes: next }));
      const changed = next.filter((n) => old.find((o) => o.id === n.id)?.position !== n.position);
      const ok = (await Promise.all(changed.map((n) => updateSessionNote(client, n.id, { position: n.position })))).every(Boolean);
      if (!ok) update((x) => ({ ...x, sessionNotes: old }));
    },
    [client, update],
  );

  useEffect(() => {
    const onChanged = (e: Event) => {
      const d = dataRef.current;
      if (!client || !d || (e as CustomEvent<{ sessionId?: string }>).detail?.sessionId !== d.session.id) return;
      void loadSessionNotes(client, d.session.id).then((rows) => update((x) => ({ ...x, sessionNotes: reconcileById(x.sessionNotes, rows) })));
    };
    window.addEventListener('vantor:note-points-changed', onChanged);
    return () => window.removeEventListener('vantor:note-points-changed', onChanged);
  }, [client, update]);

  return {
    banner,
    cancelBanner,
    methodAsk,
    confirmMethod: () => {
      if (methodAsk) void switchMethod(methodAsk.id, true);
      setMethodAsk(null);
    },
    dismissMethodAsk: () => setMethodAsk(null),
    methodChoices,
    activeMethodId,
    pickMethod,
    requestNote,
    autoNoteOnce,
    copyText,
    copySummary,
    exportAs,
    deleting,
    deleteSession,
    retryProcessing,
    swapAll,
    swapTurn,
    blockAdded,
    carryOver,
    claimFirstLayout,
    addFreeNote,
    editFreeNote,
    deleteFreeNote,
    reorderFreeNotes,
  };
}
