// The dock input's two menus: "@" mentions of clients and the "/" preset menu, plus the editor of
// the user's own presets.
import { useState } from 'react';
import { Trash2 } from 'lucide-react';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import { SegmentedControl } from '@/ui/SegmentedControl';
import type { Scope } from '../commands/types';
import { filterMenu, menuQuery, recipeMenu, type BuiltInKey, type MenuEntry, type OwnRecipe, type OwnScope } from '../conversation/recipes';
import { mentionAt, mentionMatches, type MentionClient } from './mentions';

export type DockMenu =
  | { kind: 'mention'; start: number; items: MentionClient[] }
  | { kind: 'presets'; items: MenuEntry[] };

/** Which menu the draft opens at the caret, if any. */
export function dockMenu(draft: string, caret: number, scope: Scope | null, clients: readonly MentionClient[], own: readonly OwnRecipe[], strings: VaxoStrings['presets']): DockMenu | null {
  const m = mentionAt(draft, caret);
  if (m) return { kind: 'mention', start: m.start, items: mentionMatches(clients, m.query) };
  const q = menuQuery(draft);
  if (q === null || !scope) return null;
  const all = recipeMenu(scope.kind, own, { title: (k: BuiltInKey) => strings.titles[k], hint: (k: BuiltInKey) => strings.hints[k] });
  return { kind: 'presets', items: filterMenu(all, q) };
}

export interface InputMenuProps {
  menu: DockMenu;
  active: number;
  strings: VaxoStrings['presets'];
  onPickClient: (c: MentionClient) => void;
  onPickPreset: (e: MenuEntry) => void;
  onNewPreset: () => void;
  onDeletePreset: (r: OwnRecipe) => void;
}

export function InputMenu({ menu, active, strings: s, onPickClient, onPickPreset, onNewPreset, onDeletePreset }: InputMenuProps) {
  // Picking happens on mouse down, so the input keeps its focus.
  const keep = (fn: () => void) => (e: React.MouseEvent) => {
    e.preventDefault();
    fn();
  };
  if (menu.kind === 'mention') {
    if (!menu.items.length) return null;
    return (
      <div className="vx-input-menu" role="listbox" aria-label={s.mention}>
        <div className="vx-input-menu-head">{s.mention}</div>
        {menu.items.map((c, i) => (
          <div key={c.id} role="option" aria-selected={i === active} className="vx-input-menu-item" onMouseDown={keep(() => onPickClient(c))}>
            {c.name}
          </div>
        ))}
      </div>
    );
  }
  const built = menu.items.filter((e) => 'key' in e.ref);
  const mine = menu.items.filter((e) => 'own' in e.ref);
  const row = (e: MenuEntry, i: number) => (
    <div key={'key' in e.ref ? e.ref.key : e.ref.own.id} role="option" aria-selected={i === active} className="vx-input-menu-item" onMouseDown={keep(() => onPickPreset(e))}>
      <span>{e.title}</span>
      {e.hint ? <small>{e.hint}</small> : null}
      {'own' in e.ref ? (
        <button
          type="button"
          className="vx-input-menu-delete"
          aria-label={s.delete(e.title)}
          title={s.delete(e.title)}
          onMouseDown={(ev) => {
            ev.preventDefault();
            ev.stopPropagation();
            if ('own' in e.ref) onDeletePreset(e.ref.own);
          }}
        >
          <Trash2 size={14} aria-hidden />
        </button>
      ) : null}
    </div>
  );
  return (
    <div className="vx-input-menu" role="listbox" aria-label={s.menu}>
      <div className="vx-input-menu-head">
        {s.menu} <kbd className="vt-kbd">{s.menuKeys}</kbd>
      </div>
      {!menu.items.length ? <div className="vx-input-menu-empty">{s.none}</div> : null}
      {built.map((e, i) => row(e, i))}
      {mine.length ? <div className="vx-input-menu-head">{s.mine}</div> : null}
      {mine.map((e, i) => row(e, built.length + i))}
      <div className="vx-input-menu-item" role="option" aria-selected={active === menu.items.length} onMouseDown={keep(onNewPreset)}>
        {s.newPreset}
      </div>
    </div>
  );
}

export interface PresetEditorProps {
  open: boolean;
  scope: Scope | null;
  strings: VaxoStrings['presets'];
  onClose: () => void;
  onSave: (r: Omit<OwnRecipe, 'id'>) => Promise<boolean>;
}

export function PresetEditor({ open, scope, strings: s, onClose, onSave }: PresetEditorProps) {
  const initial: OwnScope = scope?.kind === 'session' ? 'session' : scope?.kind === 'client' ? 'client' : 'any';
  const [title, setTitle] = useState('');
  const [prompt, setPrompt] = useState('');
  const [where, setWhere] = useState<OwnScope>(initial);
  const [saving, setSaving] = useState(false);
  const save = async () => {
    setSaving(true);
    const ok = await onSave({ title, prompt, scope: where });
    setSaving(false);
    showToast(ok ? { title: s.saved, color: 'positive' } : { title: s.saveFailed, color: 'critical' });
    if (ok) {
      setTitle('');
      setPrompt('');
      onClose();
    }
  };
  return (
    <Dialog
      open={open}
      onOpenChange={(o) => {
        if (!o) onClose();
        else setWhere(initial);
      }}
    >
      <DialogContent className="vx-preset-editor">
        <DialogTitle>{s.newPreset}</DialogTitle>
        <DialogDescription>{s.editorText}</DialogDescription>
        <Field label={s.name}>
          <FieldControl>
            <input className="vt-input" value={title} maxLength={120} placeholder={s.namePh} onChange={(e) => setTitle(e.target.value)} />
          </FieldControl>
        </Field>
        <Field label={s.ask}>
          <FieldControl>
            <textarea className="vt-input" rows={4} value={prompt} maxLength={1_000} placeholder={s.askPh} onChange={(e) => setPrompt(e.target.value)} />
          </FieldControl>
        </Field>
        <Field label={s.where}>
          <SegmentedControl
            label={s.where}
            value={where}
            onChange={setWhere}
            options={[
              { value: 'any', label: s.everywhere },
              { value: 'client', label: s.onClient },
              { value: 'session', label: s.onSession },
            ]}
          />
        </Field>
        <DialogActions>
          <Button variant="ghost" onClick={onClose}>
            {s.cancel}
          </Button>
          <Button disabled={saving || !title.trim() || !prompt.trim()} onClick={() => void save()}>
            {s.save}
          </Button>
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}
