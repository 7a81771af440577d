// The therapist's quick notes about the client, newest first; re-read when the window regains focus.
import { useCallback, useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { X } from 'lucide-react';
import { useLocale } from '@/i18n/useLocale';
import { formatTemplate } from '@/i18n';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { formatDay } from './SessionsTab';
import css from './classes';

interface ClientNote {
  id: string;
  body: string;
  source: string | null;
  forwarded: boolean | null;
  created_at: string;
}

const SHOWN = 3;

export function NotesCard({ cloud, clientId, locale }: { cloud: () => SupabaseClient | null; clientId: string; locale: string }) {
  const { strings } = useLocale();
  const t = strings.clientPage.notes;
  const [notes, setNotes] = useState<ClientNote[]>([]);
  const [all, setAll] = useState(false);

  const read = useCallback(async () => {
    const sb = cloud();
    if (!sb) return;
    const { data, error } = await sb
      .from('client_notes')
      .select('id, body, source, forwarded, created_at')
      .eq('client_id', clientId)
      .neq('kind', 'vaxo_check')
      .is('deleted_at', null)
      .order('created_at', { ascending: false })
      .limit(100);
    if (!error) setNotes((data ?? []) as ClientNote[]);
  }, [cloud, clientId]);

  useEffect(() => {
    void read();
    const onFocus = () => void read();
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [read]);

  if (notes.length === 0) return null;

  const remove = async (note: ClientNote) => {
    const before = notes;
    setNotes((n) => n.filter((x) => x.id !== note.id));
    const sb = cloud();
    const { error } = sb ? await sb.from('client_notes').update({ deleted_at: new Date().toISOString() }).eq('id', note.id) : { error: new Error('no backend') };
    if (error) {
      setNotes(before);
      showToast({ title: t.deleteFailed, color: 'critical' });
    }
  };

  return (
    <section className={css.card} data-testid="client-notes">
      <h2 className={css.cardTitle}>{t.title}</h2>
      <ul className={css.list}>
        {(all ? notes : notes.slice(0, SHOWN)).map((n) => (
          <li key={n.id} className={css.actions}>
            <div className={css.rowMain}>
              <span>{n.body}</span>
              <span className={css.muted}>
                {[formatDay(n.created_at, locale), n.source === 'telegram' ? t.fromTelegram : '', n.forwarded ? t.forwarded : ''].filter(Boolean).join(' · ')}
              </span>
            </div>
            <button type="button" className={css.iconButton} aria-label={t.delete} title={t.delete} onClick={() => void remove(n)}>
              <X size={14} aria-hidden="true" />
            </button>
          </li>
        ))}
      </ul>
      {notes.length > SHOWN ? (
        <Button variant="ghost" size="small" onClick={() => setAll((v) => !v)}>
          {all ? t.showLess : formatTemplate(t.showAll, { n: notes.length })}
        </Button>
      ) : null}
    </section>
  );
}
