// "My vocabulary": terms the assistant spells right; client-name words are kept out.
import { useEffect, useMemo, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { addTerm, loadVocabulary, removeTerm, type Term } from '../api/preferences';
import { VOCAB_MAX_TERMS, checkTerm, nameWords } from '../lib/vocabulary';
import { Card } from './parts';

export function VocabularyCard({ strings, client, userId }: { strings: Strings; client: SupabaseClient; userId: string }) {
  const S = strings.settingsPage.preferences;
  const [terms, setTerms] = useState<Term[]>([]);
  const [names, setNames] = useState<string[]>([]);
  const [typed, setTyped] = useState('');
  const [busy, setBusy] = useState(false);
  const words = useMemo(() => nameWords(names), [names]);

  useEffect(() => {
    let live = true;
    loadVocabulary(client).then(
      (v) => {
        if (!live) return;
        setTerms(v.terms);
        setNames(v.names);
      },
      () => live && showToast({ color: 'critical', message: S.vocabularyFailed }),
    );
    return () => {
      live = false;
    };
  }, [client, S.vocabularyFailed]);

  const add = async () => {
    const c = checkTerm(typed, terms.length, words);
    if (!c.ok) {
      if (c.reason === 'client_name') showToast({ color: 'warning', message: S.vocabularyClientName });
      return;
    }
    setBusy(true);
    const r = await addTerm(client, userId, c.term);
    setBusy(false);
    if (r.error) return showToast({ color: 'critical', message: S.vocabularyFailed });
    setTyped('');
    if (r.added) setTerms((t) => [...t, r.added as Term]);
  };

  const remove = async (term: Term) => {
    const before = terms;
    setTerms((t) => t.filter((x) => x.id !== term.id));
    if (!(await removeTerm(client, term.id))) {
      setTerms(before);
      showToast({ color: 'critical', message: S.vocabularyFailed });
    }
  };

  return (
    <Card title={S.vocabulary} testId="settings-vocabulary">
      <p className="vt-set-note">{S.vocabularyBody}</p>
      <div className="vt-set-row">
        <input
          className="vt-input"
          value={typed}
          placeholder={S.vocabularyPlaceholder}
          aria-label={S.vocabulary}
          onChange={(e) => setTyped(e.target.value)}
          onKeyDown={(e) => e.key === 'Enter' && !busy && void add()}
        />
        <Button size="small" disabled={busy || terms.length >= VOCAB_MAX_TERMS} onClick={() => void add()}>
          {S.vocabularyAdd}
        </Button>
      </div>
      <span className="vt-set-note">{S.vocabularyCount(terms.length)}</span>
      <div className="vt-set-terms">
        {terms.map((t) => (
          <button key={t.id} type="button" className="vt-chip" aria-label={S.vocabularyRemove(t.term)} onClick={() => void remove(t)}>
            {t.term} ×
          </button>
        ))}
      </div>
    </Card>
  );
}
