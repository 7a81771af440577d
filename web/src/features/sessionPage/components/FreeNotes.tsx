import { useState } from 'react';
import { ArrowUp, Trash2 } from 'lucide-react';
import { Button } from '@/ui/Button';
import type { SessionPageStrings } from '@/i18n/locales/en/sessionPage';
import type { SessionNoteRow } from '../api/types';

interface Props {
  notes: SessionNoteRow[];
  strings: SessionPageStrings['notes'];
  onAdd: (text: string) => Promise<boolean>;
  onEdit: (id: string, text: string) => void;
  onDelete: (id: string) => void;
  onReorder: (ids: string[]) => void;
}

/** The therapist's own notes of the session, in their order. */
export function FreeNotes({ notes, strings, onAdd, onEdit, onDelete, onReorder }: Props) {
  const [draft, setDraft] = useState('');
  const [editing, setEditing] = useState<string | null>(null);
  return (
    <div className="vt-free-notes" data-testid="free-notes">
      <form
        className="vt-free-note-new"
        onSubmit={async (e) => {
          e.preventDefault();
          if (await onAdd(draft)) setDraft('');
        }}
      >
        <textarea className="vt-input" rows={3} aria-label={strings.placeholder} placeholder={strings.placeholder} value={draft} onChange={(e) => setDraft(e.target.value)} />
        <Button type="submit" disabled={!draft.trim()}>
          {strings.add}
        </Button>
      </form>
      {notes.length === 0 ? <p className="vt-muted">{strings.empty}</p> : null}
      <ul className="vt-free-note-list">
        {notes.map((n, i) => (
          <li key={n.id} className="vt-free-note">
            {editing === n.id ? (
              <textarea
                className="vt-point-editor"
                aria-label={strings.edit}
                defaultValue={n.text}
                autoFocus
                onBlur={(e) => {
                  setEditing(null);
                  if (e.target.value.trim() && e.target.value.trim() !== n.text) onEdit(n.id, e.target.value);
                }}
                onKeyDown={(e) => {
                  if (e.key === 'Escape') {
                    e.preventDefault();
                    e.stopPropagation();
                    setEditing(null);
                  }
                }}
              />
            ) : (
              <button type="button" className="vt-point-text" aria-label={`${strings.edit}: ${n.text}`} onClick={() => setEditing(n.id)}>
                {n.text}
              </button>
            )}
            {i > 0 ? (
              <Button
                variant="ghost"
                size="small"
                aria-label={strings.moveUp}
                onClick={() => {
                  const ids = notes.map((x) => x.id);
                  [ids[i - 1], ids[i]] = [ids[i], ids[i - 1]];
                  onReorder(ids);
                }}
              >
                <ArrowUp size={14} aria-hidden />
              </Button>
            ) : null}
            <Button variant="ghost" size="small" aria-label={strings.delete} onClick={() => onDelete(n.id)}>
              <Trash2 size={14} aria-hidden />
            </Button>
          </li>
        ))}
      </ul>
    </div>
  );
}
