// The two derived texts of a session (client recap, supervision): requested from the service, edited
// locally, the edit saved on the service.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { callFn } from '../api/writes';
import { renderGeneratedHtml, sanitizeShareHtml, type GeneratedSection } from '@/lib/shareText';

export type ShareSide = 'client' | 'supervisor';

export interface SideState {
  generated: { intro: string[]; sections: GeneratedSection[] } | null;
  quality: { judgeScore: number | null; nliGroundedPct: number | null; ungrounded: number } | null;
  html: string;
  savedHtml: string;
  edited: boolean;
  seedNonce: number;
  loading: boolean;
  error: boolean;
  loaded: boolean;
  blocked: 'multi_person' | 'minor' | null;
}

const EMPTY: SideState = { generated: null, quality: null, html: '', savedHtml: '', edited: false, seedNonce: 0, loading: false, error: false, loaded: false, blocked: null };
const FN: Record<ShareSide, string> = { client: 'generate_client_recap', supervisor: 'generate_supervision_prep' };
const KIND: Record<ShareSide, string> = { client: 'recap', supervisor: 'supervision' };
const SAVE_DELAY_MS = 800;

interface Result {
  intro?: string[];
  sections?: GeneratedSection[];
  quality?: { judge_score?: number; nli_grounded_pct?: number; ungrounded?: number } | null;
  edited_text?: string | null;
}

export function useShareText(client: SupabaseClient | null, sessionId: string, open: boolean, ready: boolean, side: ShareSide, retry: number) {
  const [sides, setSides] = useState<Record<ShareSide, SideState>>({ client: EMPTY, supervisor: EMPTY });
  const controllers = useRef<Partial<Record<ShareSide, AbortController>>>({});
  const sidesRef = useRef(sides);
  sidesRef.current = sides;
  const sessionRef = useRef(sessionId);

  useEffect(() => {
    sessionRef.current = sessionId;
    for (const c of Object.values(controllers.current)) c?.abort();
    controllers.current = {};
    setSides({ client: EMPTY, supervisor: EMPTY });
  }, [sessionId]);

  const patch = useCallback((s: ShareSide, change: (x: SideState) => SideState) => setSides((all) => ({ ...all, [s]: change(all[s]) })), []);

  const request = useCallback(
    async (s: ShareSide) => {
      if (!client || controllers.current[s]) return;
      const ctrl = new AbortController();
      controllers.current[s] = ctrl;
      const forSession = sessionId;
      patch(s, (x) => ({ ...x, loading: true, error: false, blocked: null }));
      const r = await callFn<Result>(client, FN[s], { session_id: sessionId }, ctrl.signal);
      if (controllers.current[s] === ctrl) delete controllers.current[s];
      if (ctrl.signal.aborted || sessionRef.current !== forSession) return;
      if (r.error && (r.error.code === 'recap_blocked_multi_person' || r.error.code === 'recap_blocked_minor')) {
        const blocked = r.error.code === 'recap_blocked_minor' ? 'minor' : 'multi_person';
        patch(s, (x) => ({ ...x, loading: false, blocked, generated: null, html: '', savedHtml: '', edited: false, loaded: false }));
        return;
      }
      const sections = r.data?.sections;
      if (r.error || !Array.isArray(sections) || sections.length === 0) {
        patch(s, (x) => ({ ...x, loading: false, error: !x.loaded, loaded: x.loaded }));
        return;
      }
      const generated = { intro: Array.isArray(r.data?.intro) ? r.data.intro : [], sections };
      const q = r.data?.quality;
      const quality = q ? { judgeScore: q.judge_score ?? null, nliGroundedPct: q.nli_grounded_pct ?? null, ungrounded: q.ungrounded ?? 0 } : null;
      const serverEdit = typeof r.data?.edited_text === 'string' && r.data.edited_text.trim() ? sanitizeShareHtml(r.data.edited_text) : null;
      patch(s, (x) => {
        // Local edits made while the request ran stay in the editor.
        if (x.edited && x.html !== x.savedHtml) return { ...x, generated, quality, loading: false, loaded: true, error: false };
        const html = serverEdit ?? renderGeneratedHtml(generated);
        return {
          ...x,
          generated,
          quality,
          html,
          savedHtml: serverEdit ?? '',
          edited: !!serverEdit,
          seedNonce: html === x.html ? x.seedNonce : x.seedNonce + 1,
          loading: false,
          loaded: true,
          error: false,
        };
      });
    },
    [client, sessionId, patch],
  );

  useEffect(() => {
    if (open) void request(side);
    else if (ready) void request('client');
  }, [open, side, ready, retry, request]);

  // ---- edits ----
  const saveTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const flush = useCallback(
    async (s: ShareSide) => {
      if (saveTimer.current) clearTimeout(saveTimer.current);
      saveTimer.current = null;
      const x = sidesRef.current[s];
      if (!client || !x.loaded || !x.edited || x.html === x.savedHtml) return;
      const sent = x.html;
      const r = await callFn(client, 'save_derived_note_edit', { session_id: sessionId, kind: KIND[s], text: sent });
      if (!r.error) patch(s, (y) => ({ ...y, savedHtml: sent }));
    },
    [client, sessionId, patch],
  );

  const edit = useCallback(
    (s: ShareSide, html: string) => {
      const clean = sanitizeShareHtml(html);
      patch(s, (x) => ({ ...x, html: clean, edited: true }));
      if (saveTimer.current) clearTimeout(saveTimer.current);
      saveTimer.current = setTimeout(() => void flush(s), SAVE_DELAY_MS);
    },
    [patch, flush],
  );

  const revert = useCallback(
    async (s: ShareSide) => {
      const x = sidesRef.current[s];
      if (!x.generated || !client) return;
      const html = renderGeneratedHtml(x.generated);
      patch(s, (y) => ({ ...y, html, savedHtml: '', edited: false, seedNonce: y.seedNonce + 1 }));
      await callFn(client, 'save_derived_note_edit', { session_id: sessionId, kind: KIND[s], text: null });
    },
    [client, sessionId, patch],
  );

  const clearError = useCallback((s: ShareSide) => patch(s, (x) => ({ ...x, error: false, generated: null, html: '' })), [patch]);

  return { sides, edit, revert, flush, clearError };
}
