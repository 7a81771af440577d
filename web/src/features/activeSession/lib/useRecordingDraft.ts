// The running recording's draft as the page edits it: points, title, methodology and client.
import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText, isDesktopShell } from '@/desktop';
import {
  getDraftMethodology,
  getDraftNotes,
  getDraftTitle,
  latestRecordingDraft,
  listDraftViews,
  setDraftClient,
  setDraftMethodology,
  setDraftNotes,
  setDraftTitle,
  type RecordingClient,
} from '@/features/recording';
import type { NotePoint } from '@/features/recordingView';
import { DraftSync } from './draftSync';

const DRAFT_TRIES = 20;
const DRAFT_GAP_MS = 150;

export const isDraftMissing = (e: unknown) => errorText(e).includes('draft_not_found');

export interface RecordingDraft {
  sync: DraftSync;
  points: NotePoint[];
  setPoints: (p: NotePoint[]) => void;
  newPointId: () => string;
  title: string;
  setTitle: (t: string) => void;
  saveTitle: () => void;
  methodologyId: string | null;
  pickMethodology: (id: string) => void;
  /** Resolves false when the draft refused the client (a missing draft does not count). */
  writeClient: (c: RecordingClient) => Promise<boolean>;
  /** Points and title into the draft before the stop; false when they could not be saved. */
  saveBeforeStop: () => Promise<boolean>;
}

export function pointTexts(points: NotePoint[]): string[] {
  return points.map((p) => p.text.trim()).filter(Boolean);
}

export function useRecordingDraft(defaultTitle: () => string): RecordingDraft {
  const sync = useRef(new DraftSync()).current;
  const counter = useRef(0);
  const newPointId = useCallback(() => `p${++counter.current}`, []);
  const [points, setPointsState] = useState<NotePoint[]>([]);
  const pointsRef = useRef(points);
  const [title, setTitle] = useState('');
  const titleRef = useRef(title);
  titleRef.current = title;
  const [methodologyId, setMethodologyId] = useState<string | null>(null);
  const defaultTitleRef = useRef(defaultTitle);
  defaultTitleRef.current = defaultTitle;

  useEffect(() => {
    if (!isDesktopShell()) return;
    let live = true;
    void (async () => {
      let id: string | null = null;
      for (let i = 0; i < DRAFT_TRIES && live && !id; i++) {
        id = latestRecordingDraft(await listDraftViews())?.id ?? null;
        if (!id) await new Promise((r) => setTimeout(r, DRAFT_GAP_MS));
      }
      // Never found: the page works on without saving its notes.
      if (!live || !id) return;
      const [notes, stored, method] = await Promise.all([getDraftNotes(id), getDraftTitle(id), getDraftMethodology(id)]);
      if (!live) return;
      if (pointsRef.current.length === 0 && notes.length > 0) {
        const list = notes.map((text) => ({ id: newPointId(), text }));
        pointsRef.current = list;
        setPointsState(list);
      }
      if (!sync.hasWaiting('methodology') && method) setMethodologyId(method);
      sync.bind(id);
      if (stored) setTitle(stored);
      else {
        const t = defaultTitleRef.current();
        setTitle(t);
        sync.write('title', (d) => setDraftTitle(d, t)).catch(() => undefined);
      }
    })();
    return () => {
      live = false;
    };
  }, [sync, newPointId]);

  const setPoints = useCallback(
    (list: NotePoint[]) => {
      pointsRef.current = list;
      setPointsState(list);
      const texts = pointTexts(list);
      sync.write('notes', (d) => setDraftNotes(d, texts)).catch(() => undefined);
    },
    [sync],
  );

  const saveTitle = useCallback(() => {
    const t = titleRef.current.trim();
    if (t) sync.write('title', (d) => setDraftTitle(d, t)).catch(() => undefined);
  }, [sync]);

  const pickMethodology = useCallback(
    (id: string) => {
      setMethodologyId(id);
      sync.write('methodology', (d) => setDraftMethodology(d, id)).catch(() => undefined);
    },
    [sync],
  );

  const writeClient = useCallback(
    (c: RecordingClient) =>
      sync.write('client', (d) => setDraftClient(d, c)).then(
        () => true,
        (e) => isDraftMissing(e),
      ),
    [sync],
  );

  const saveBeforeStop = useCallback(async () => {
    const texts = pointTexts(pointsRef.current);
    if (!sync.draftId) return texts.length === 0;
    try {
      await sync.write('notes', (d) => setDraftNotes(d, texts));
    } catch (e) {
      return isDraftMissing(e) && texts.length === 0;
    }
    const t = titleRef.current.trim();
    if (t) await sync.write('title', (d) => setDraftTitle(d, t)).catch(() => undefined);
    return true;
  }, [sync]);

  return { sync, points, setPoints, newPointId, title, setTitle, saveTitle, methodologyId, pickMethodology, writeClient, saveBeforeStop };
}
