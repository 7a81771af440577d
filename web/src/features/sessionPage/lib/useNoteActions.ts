// What the summary's cards do: points are shown changed at once and put back when the write fails;
// the layout and whole-note or one-block generation go to the service.
import { useCallback, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { showToast } from '@/lib/toast';
import { reportPointRemoved } from './telemetry';
import { useSessionPageHooks } from './assistantHooks';
import type { SessionPageStrings } from '@/i18n/locales/en/sessionPage';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { loadSessionNotePoints } from '../api/pageData';
import { recordSavedSummaryPrefs, clearSavedSummaryPrefsOverlay, mergeSummaryPrefs, sortSummaryPrefs } from '../api/summaryLayout';
import type { NotePointRow, SessionPageData, SummaryPref } from '../api/types';
import {
  activeTemplateId,
  generateNote,
  insertNotePoint,
  restoreNotePoint,
  saveSummaryPreferences,
  softDeleteNotePoint,
  updateNotePointText,
  type NoteOutcome,
} from '../api/writes';
import { updateCachedPages } from '../api/pageData';

export interface LayoutRow {
  key: string;
  isLens: boolean;
  enabled: boolean;
  width: 'half' | 'full';
}

interface Args {
  client: SupabaseClient | null;
  data: SessionPageData | null;
  update: (change: (d: SessionPageData) => SessionPageData) => void;
  reload: (quiet?: boolean) => Promise<void>;
  strings: SessionPageStrings['summary'];
  toastStrings: VaxoStrings['toasts'];
  catalogMethodId: string | null;
  /** The note writer added points to a block: the ids there were before. */
  onProduced: (before: readonly string[]) => void;
}

const localId = (blockKey: string) =>
  typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function'
    ? `${blockKey}-${crypto.randomUUID()}`
    : `${blockKey}-${Date.now()}-${Math.random().toString(36).slice(2)}`;

export function useNoteActions({ client, data, update, reload, strings, toastStrings, catalogMethodId, onProduced }: Args) {
  const generations = useRef(0);
  const hooks = useSessionPageHooks();
  const [regenerating, setRegenerating] = useState<string | null>(null);
  const dataRef = useRef(data);
  dataRef.current = data;

  const addPoint = useCallback(
    async (blockKey: string, text: string): Promise<NotePointRow | null> => {
      const d = dataRef.current;
      const body = text.trim();
      if (!client || !d || !body) return null;
      const id = localId(blockKey);
      const local: NotePointRow = {
        id, session_id: d.session.id, block_key: blockKey, text: body, source: 'manual', status: 'accepted', level: 0, original_ai_text: null,
        transcript_segment_ids: [], done_at: null, deleted_at: null, created_at: new Date().toISOString(), nli_status: null, nli_min_score: null,
      };
      update((x) => ({ ...x, notePoints: [...x.notePoints, local] }));
      const stored = await insertNotePoint(client, { therapist_id: d.session.therapist_id, session_id: d.session.id, block_key: blockKey, text: body });
      update((x) => ({
        ...x,
        notePoints: stored && stored.block_key === blockKey ? x.notePoints.map((p) => (p.id === id ? stored : p)) : x.notePoints.filter((p) => p.id !== id),
      }));
      if (!stored) showToast({ title: strings.couldntSave, message: strings.checkConnection, color: 'critical' });
      return stored;
    },
    [client, update, strings],
  );

  const savePoint = useCallback(
    async (id: string, text: string) => {
      const d = dataRef.current;
      const body = text.trim();
      const old = d?.notePoints.find((p) => p.id === id);
      if (!client || !d || !old || !body || body === old.text) return;
      const patch = (p: NotePointRow): NotePointRow => (p.id === id ? { ...p, text: body, source: 'manual', nli_status: null, nli_min_score: null } : p);
      update((x) => ({ ...x, notePoints: x.notePoints.map(patch) }));
      if (await updateNotePointText(client, d.session.id, id, body)) {
        hooks.noteSignal('edited');
        return;
      }
      update((x) => ({ ...x, notePoints: x.notePoints.map((p) => (p.id === id ? { ...p, text: old.text, source: old.source, nli_status: old.nli_status, nli_min_score: old.nli_min_score } : p)) }));
      showToast({ title: strings.couldntSave, message: strings.checkConnection, color: 'critical', actions: [{ label: toastStrings.retry, onClick: () => void savePointRef.current(id, body) }] });
    },
    [client, update, strings, toastStrings, hooks],
  );
  const savePointRef = useRef(savePoint);
  savePointRef.current = savePoint;

  const putBack = useCallback(
    (point: NotePointRow, index: number) =>
      update((x) => {
        if (x.notePoints.some((p) => p.id === point.id)) return x;
        const list = [...x.notePoints];
        list.splice(Math.min(index, list.length), 0, { ...point, deleted_at: null });
        return { ...x, notePoints: list };
      }),
    [update],
  );

  const undoDelete = useCallback(
    async (point: NotePointRow, index: number, generationAtDelete: number) => {
      const d = dataRef.current;
      if (!client || !d) return;
      const back = await restoreNotePoint(client, d.session.id, point.id);
      if (back === null) {
        showToast({
          key: `point-undo-${point.id}`,
          title: strings.couldntSave,
          message: strings.checkConnection,
          color: 'critical',
          actions: [{ label: toastStrings.retry, onClick: () => void undoDelete(point, index, generationAtDelete) }],
        });
        return;
      }
      if (back.length === 0 || generations.current !== generationAtDelete) {
        await reload(true);
        return;
      }
      putBack(point, index);
    },
    [client, reload, putBack, strings, toastStrings],
  );

  const deletePoint = useCallback(
    async (id: string) => {
      const d = dataRef.current;
      if (!client || !d) return;
      const index = d.notePoints.findIndex((p) => p.id === id);
      if (index < 0) return;
      const point = d.notePoints[index];
      const generationAtDelete = generations.current;
      update((x) => ({ ...x, notePoints: x.notePoints.filter((p) => p.id !== id) }));
      if (!(await softDeleteNotePoint(client, d.session.id, id, new Date().toISOString()))) {
        putBack(point, index);
        showToast({ title: strings.couldntSave, message: strings.checkConnection, color: 'critical' });
        return;
      }
      reportPointRemoved(point.source ?? 'unknown');
      showToast({
        key: `point-deleted-${id}`,
        title: strings.pointDeleted,
        durationMs: 6000,
        actions: [{ label: strings.undo, onClick: () => void undoDelete(point, index, generationAtDelete) }],
      });
    },
    [client, update, putBack, undoDelete, strings],
  );

  /** One block asked of the note writer; "fill missing" only adds to an empty block. */
  const regenerateBlock = useCallback(
    async (key: string, fillMissing: boolean): Promise<NoteOutcome | null> => {
      const d = dataRef.current;
      if (!client || !d) return null;
      const template = d.note?.note_template_id ?? (await activeTemplateId(client));
      if (!template) return null;
      generations.current += 1;
      setRegenerating(key);
      const before = d.notePoints.map((p) => p.id);
      const outcome = await generateNote(client, {
        session_id: d.session.id,
        transcript_id: d.transcript?.id ?? d.note?.transcript_id ?? null,
        note_template_id: template,
        block_keys: [key],
        fill_missing: fillMissing,
      });
      setRegenerating(null);
      if (outcome === 'failed') {
        showToast({ title: strings.blockFailed, color: 'critical', actions: [{ label: toastStrings.retry, onClick: () => void regenerateBlock(key, fillMissing) }] });
        return outcome;
      }
      await reload(true);
      if (outcome === 'produced') onProduced(before);
      showToast(outcome === 'produced' ? { title: strings.blockUpdated, color: 'positive' } : { title: strings.blockUnchanged });
      return outcome;
    },
    [client, reload, onProduced, strings, toastStrings],
  );

  /** Stores the layout in display order; shown at once, put back with a retry on failure. */
  const saveLayout = useCallback(
    async (rows: readonly LayoutRow[]) => {
      const d = dataRef.current;
      if (!client || !d) return;
      const prefs: SummaryPref[] = sortSummaryPrefs(
        rows.map((r, i) => ({ block_key: r.key, methodology_id: r.isLens ? catalogMethodId : null, enabled: r.enabled, sort_order: (i + 1) * 10, width: r.width })),
      );
      const before = d.summaryLayout;
      const apply = (merge: (p: SummaryPref[]) => SummaryPref[]) => (x: SessionPageData) => ({ ...x, summaryLayout: { ...x.summaryLayout, prefs: merge(x.summaryLayout.prefs) } });
      recordSavedSummaryPrefs(prefs, (merge) => updateCachedPages(apply(merge)));
      update(apply((p) => mergeSummaryPrefs(p, prefs)));
      if (!(await saveSummaryPreferences(client, prefs))) {
        clearSavedSummaryPrefsOverlay();
        update((x) => ({ ...x, summaryLayout: before }));
        showToast({ title: strings.layoutSaveFailed, color: 'critical', actions: [{ label: toastStrings.retry, onClick: () => void saveLayout(rows) }] });
      }
    },
    [client, update, catalogMethodId, strings, toastStrings],
  );

  /** The points of one block, read again (after a carry-over or a regeneration). */
  const refreshPoints = useCallback(async () => {
    const d = dataRef.current;
    if (!client || !d) return;
    const points = await loadSessionNotePoints(client, d.session.id);
    if (points) update((x) => ({ ...x, notePoints: points }));
  }, [client, update]);

  const noteGenerationRan = useCallback(() => {
    generations.current += 1;
  }, []);

  return { addPoint, savePoint, deletePoint, regenerateBlock, saveLayout, refreshPoints, regenerating, noteGenerationRan };
}
