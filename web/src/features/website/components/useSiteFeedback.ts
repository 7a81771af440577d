// The review button's settings and the review submissions, shared by the editor's Reviews tab,
// its tab label and the settings atop the Reviews block.
import type { SupabaseClient } from '@supabase/supabase-js';
import { useCallback, useEffect, useRef, useState } from 'react';
import { type SettingsPatch, feedbackSettings, loadSubmissions } from '../api/siteStats';
import type { FeedbackSettings, Submission } from '../lib/reviews';

export type Submissions = { kind: 'loading' } | { kind: 'failed' } | { kind: 'ready'; list: Submission[] };

export interface SiteFeedback {
  settings: FeedbackSettings | null;
  submissions: Submissions;
  newCount: number;
  reloadSubmissions: () => Promise<void>;
  setStatus: (id: string, status: Submission['status']) => void;
  /** Applies the change at once, sends it, and keeps the reply; false (state restored) when it failed. */
  patch: (p: SettingsPatch) => Promise<boolean>;
}

export function useSiteFeedback(client: SupabaseClient, enabled: boolean): SiteFeedback {
  const [settings, setSettings] = useState<FeedbackSettings | null>(null);
  const [submissions, setSubmissions] = useState<Submissions>({ kind: 'loading' });
  // The newest patch wins: an older reply arriving later does not overwrite it.
  const sent = useRef(0);

  const reloadSubmissions = useCallback(async () => {
    setSubmissions({ kind: 'loading' });
    const r = await loadSubmissions(client);
    setSubmissions(r.ok ? { kind: 'ready', list: r.value } : { kind: 'failed' });
  }, [client]);

  useEffect(() => {
    if (!enabled) return;
    let live = true;
    void feedbackSettings(client, null).then((r) => live && r.ok && setSettings(r.value));
    void reloadSubmissions();
    return () => {
      live = false;
    };
  }, [client, enabled, reloadSubmissions]);

  const setStatus = useCallback((id: string, status: Submission['status']) => {
    setSubmissions((s) => (s.kind === 'ready' ? { kind: 'ready', list: s.list.map((x) => (x.id === id ? { ...x, status } : x)) } : s));
  }, []);

  const patch = useCallback(
    async (p: SettingsPatch) => {
      const before = settings;
      if (!before) return false;
      setSettings({ ...before, ...p });
      const mine = (sent.current += 1);
      const r = await feedbackSettings(client, p);
      if (mine !== sent.current) return r.ok;
      setSettings(r.ok ? r.value : before);
      return r.ok;
    },
    [client, settings],
  );

  // Counted from the loaded list once there is one, so moderation updates it at once.
  const newCount = submissions.kind === 'ready' ? submissions.list.filter((x) => x.status === 'new').length : (settings?.new_count ?? 0);
  return { settings, submissions, newCount, reloadSubmissions, setStatus, patch };
}
