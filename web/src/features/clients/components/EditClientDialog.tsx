// Editing the client from its page: name, note and the three contacts.
import { useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { useLocale } from '@/i18n/useLocale';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import { contactRowsFromForm, type ClientPageData, type ContactForm } from '../api/pageData';
import { announceClientsChanged } from '../lib/clientsChanged';
import { clientPageCache } from '../lib/pageState';
import css from './classes';

export type EditFocus = 'name' | 'notes';

const formOf = (d: ClientPageData): ContactForm => ({
  phone: d.contacts.find((c) => c.type === 'phone')?.value ?? '',
  whatsapp: d.contacts.find((c) => c.type === 'whatsapp')?.value ?? '',
  telegram: d.contacts.find((c) => c.type === 'telegram')?.value ?? '',
});

export function EditClientDialog({
  cloud,
  data,
  focus,
  onClose,
  onSaved,
}: {
  cloud: () => SupabaseClient | null;
  data: ClientPageData;
  focus: EditFocus | null;
  onClose: () => void;
  onSaved: () => void;
}) {
  const { strings } = useLocale();
  const t = strings.clientPage.editor;
  const [name, setName] = useState('');
  const [note, setNote] = useState('');
  const [contacts, setContacts] = useState<ContactForm>({});
  const [busy, setBusy] = useState(false);
  const [nameError, setNameError] = useState(false);

  useEffect(() => {
    if (!focus) return;
    setName(data.client.display_name ?? '');
    setNote(data.client.manual_pattern_notes ?? '');
    setContacts(formOf(data));
    setNameError(false);
  }, [focus, data]);

  const save = async () => {
    const sb = cloud();
    if (!sb) return;
    if (!name.trim()) {
      setNameError(true);
      return;
    }
    setBusy(true);
    const id = data.client.id;
    const { error } = await sb.from('clients').update({ display_name: name.trim(), manual_pattern_notes: note.trim() || null }).eq('id', id);
    let failed = !!error;
    const before = formOf(data);
    const changed = (['phone', 'whatsapp', 'telegram'] as const).some((k) => (before[k] ?? '').trim() !== (contacts[k] ?? '').trim());
    if (!failed && changed) {
      const del = await sb.from('client_contacts').delete().eq('client_id', id).in('contact_type', ['phone', 'whatsapp', 'telegram']);
      const rows = contactRowsFromForm(id, contacts, data.client.therapist_id);
      const ins = del.error || rows.length === 0 ? { error: del.error } : await sb.from('client_contacts').insert(rows);
      failed = !!ins.error;
    }
    setBusy(false);
    if (failed) {
      showToast({ title: strings.clientPage.header.saveFailed, color: 'critical' });
      return;
    }
    clientPageCache.clear();
    announceClientsChanged();
    onSaved();
    onClose();
  };

  const field = (key: keyof ContactForm, label: string) => (
    <Field label={label}>
      <FieldControl>
        <input value={contacts[key] ?? ''} onChange={(e) => setContacts((c) => ({ ...c, [key]: e.target.value }))} />
      </FieldControl>
    </Field>
  );

  return (
    <Dialog open={focus !== null} onOpenChange={(o) => !o && onClose()}>
      <DialogContent data-testid="client-editor">
        <form
          className={css.dialogBody}
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
        >
          <DialogTitle>{t.title}</DialogTitle>
          <Field label={t.name} error={nameError ? t.nameRequired : undefined}>
            <FieldControl>
              <input value={name} autoFocus={focus === 'name'} onChange={(e) => setName(e.target.value)} data-testid="client-editor-name" />
            </FieldControl>
          </Field>
          <Field label={t.note}>
            <FieldControl>
              <textarea className={css.textarea} value={note} autoFocus={focus === 'notes'} onChange={(e) => setNote(e.target.value)} />
            </FieldControl>
          </Field>
          {field('phone', t.phone)}
          {field('whatsapp', t.whatsapp)}
          {field('telegram', t.telegram)}
          <DialogActions>
            <Button variant="outline" onClick={onClose}>
              {strings.clientPage.sessions.cancel}
            </Button>
            <Button type="submit" disabled={busy} data-testid="client-editor-save">
              {strings.clientPage.sessions.save}
            </Button>
          </DialogActions>
        </form>
      </DialogContent>
    </Dialog>
  );
}
