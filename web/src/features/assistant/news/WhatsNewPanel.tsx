// The what's-new panel: one version's notes, "Try it" where an item can run now, and a question
// that searches the notes before it goes to the chat.
import { useState } from 'react';
import type { LocalEntry, NoteItem } from '@/features/whatsNew';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogTitle } from '@/ui/Dialog';
import { displaySections, searchNotes } from './search';

export interface WhatsNewPanelProps {
  entry: LocalEntry | null;
  strings: VaxoStrings['news'];
  canTry: (item: NoteItem) => boolean;
  onTry: (item: NoteItem) => void;
  /** Sends the question (or nothing, to just open the chat) to the assistant. */
  onAsk: (question: string) => void;
  onClose: () => void;
}

function ItemRow({ item, runnable, tryLabel, onTry }: { item: NoteItem; runnable: boolean; tryLabel: string; onTry: () => void }) {
  return (
    <li className="vx-news-item" data-kind={item.kind}>
      <span className="vx-news-title">{item.title}</span>
      {item.body ? <span className="vx-news-body">{item.body}</span> : null}
      {runnable ? (
        <Button variant="ghost" size="small" onClick={onTry}>
          {tryLabel}
        </Button>
      ) : null}
    </li>
  );
}

export function WhatsNewPanel(p: WhatsNewPanelProps) {
  const s = p.strings;
  const [question, setQuestion] = useState('');
  const [asked, setAsked] = useState<string | null>(null);
  const entry = p.entry;
  const hits = entry && asked ? searchNotes(entry, asked) : null;
  const row = (item: NoteItem) => <ItemRow key={item.id} item={item} runnable={p.canTry(item)} tryLabel={s.tryIt} onTry={() => p.onTry(item)} />;
  return (
    <Dialog open={!!entry} onOpenChange={(o) => !o && p.onClose()}>
      {entry ? (
        <DialogContent className="vx-news-panel" aria-describedby={undefined}>
          <DialogTitle>{s.panelTitle(entry.version)}</DialogTitle>
          <form
            onSubmit={(e) => {
              e.preventDefault();
              const q = question.trim();
              setAsked(q || null);
            }}
          >
            <input className="vx-news-question" aria-label={s.question} placeholder={s.question} value={question} onChange={(e) => setQuestion(e.target.value)} />
          </form>
          {hits ? (
            <section aria-live="polite">
              <h3>{hits.length ? s.about(entry.version) : s.nothing(entry.version)}</h3>
              {hits.length ? <ul>{hits.map((h) => row(h.item))}</ul> : null}
            </section>
          ) : (
            displaySections(entry).map((sec, i) => (
              <section key={`${i}-${sec.title}`}>
                <h3>
                  {sec.emoji ? <span aria-hidden="true">{sec.emoji} </span> : null}
                  {sec.title}
                </h3>
                <ul>{sec.items.map(row)}</ul>
              </section>
            ))
          )}
          <DialogActions>
            <Button variant="ghost" onClick={p.onClose}>
              {s.close}
            </Button>
            <Button onClick={() => p.onAsk(asked ?? '')}>{s.askInChat}</Button>
          </DialogActions>
        </DialogContent>
      ) : null}
    </Dialog>
  );
}
