// Creating and editing a client: name, pronouns, e-mail, contacts and private notes, with a duplicate warning.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useForm, type Resolver } from 'react-hook-form';
import { zodResolver } from '@hookform/resolvers/zod';
import { X } from 'lucide-react';
import { Dialog, DialogActions, DialogContent, DialogTitle } from '@/ui/Dialog';
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import { Avatar } from '@/ui/Avatar';
import { Field, FieldControl } from '@/ui/Field';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/ui/Select';
import type { Strings } from '@/i18n';
import { preparePhoto } from '@/lib/photo';
import type { ClientInput, ClientView, OpResult } from '@/features/account';
import {
  CONTACT_KINDS,
  PRONOUN_OPTIONS,
  PRONOUN_TEXT,
  clientSchema,
  phonePlaceholder,
  pronounOption,
  toE164,
  type ClientFormValues,
  type ContactKind,
} from '../lib/clientForm';
import { duplicateMessage, findDuplicate, type DuplicateMatch } from '../lib/duplicates';

export interface ClientDialogProps {
  strings: Strings;
  open: boolean;
  onClose: () => void;
  active: ClientView[];
  archived: ClientView[];
  editing: ClientView | null;
  initialName?: string;
  submitLabel?: string;
  countryCode: string | null;
  onCreate: (input: ClientInput) => Promise<OpResult & { clientId?: string }>;
  onUpdate: (id: string, input: ClientInput) => Promise<OpResult>;
  onOpenExisting: (id: string) => void;
  onRestore: (id: string) => void;
}

const NOT_SET = 'none';

/** The photo being chosen: shown at once from a local link, which is let go when replaced or closed. */
function usePhotoChoice(open: boolean, stored: string | null) {
  const [file, setFile] = useState<File | null>(null);
  const [local, setLocal] = useState<string | null>(null);
  const [removed, setRemoved] = useState(false);
  // The chosen picture made ready for upload while the rest of the form is filled in.
  const prepared = useRef<Promise<Awaited<ReturnType<typeof preparePhoto>>> | null>(null);
  useEffect(() => {
    setFile(null);
    setRemoved(false);
    setLocal(null);
    prepared.current = null;
  }, [open, stored]);
  useEffect(() => () => {
    if (local) URL.revokeObjectURL(local);
  }, [local]);
  return {
    file,
    removed,
    shown: local ?? (removed ? null : stored),
    choose: (f: File) => {
      setFile(f);
      setRemoved(false);
      setLocal(URL.createObjectURL(f));
      prepared.current = preparePhoto(f);
    },
    remove: () => {
      setFile(null);
      setRemoved(true);
      setLocal(null);
      prepared.current = null;
    },
    /** The file to upload; a picture that could not be prepared is not uploaded and says so. */
    ready: async (): Promise<{ photo: File | null; photoFailed: boolean }> => {
      if (!file || !prepared.current) return { photo: null, photoFailed: false };
      const r = await prepared.current;
      return 'file' in r ? { photo: r.file, photoFailed: false } : { photo: null, photoFailed: true };
    },
  };
}

function initialValues(editing: ClientView | null, name: string): ClientFormValues {
  const contact = (t: ContactKind) => editing?.contacts.find((c) => c.type === t)?.value ?? '';
  const active = editing ? CONTACT_KINDS.filter((t) => contact(t)) : [];
  return {
    displayName: editing?.displayName ?? name,
    pronounsOption: pronounOption(editing?.pronouns),
    email: editing?.email ?? '',
    activeContactTypes: active,
    phone: contact('phone'),
    whatsapp: contact('whatsapp'),
    telegram: contact('telegram'),
    manualPatternNotes: editing?.manualPatternNotes ?? '',
  };
}

export function ClientDialog(props: ClientDialogProps) {
  const { strings, open, editing, countryCode } = props;
  const t = strings.main.clients;
  const labels = { phone: t.phone, whatsapp: t.whatsapp, telegram: t.telegram };
  const schema = useMemo(
    () => clientSchema({ nameRequired: t.nameRequired, emailInvalid: t.emailInvalid, contactRequired: t.contactRequired, contactInvalid: t.contactInvalid, labels }, countryCode),
    // The texts change only with the locale.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [strings, countryCode],
  );
  const defaults = useMemo(() => initialValues(editing, props.initialName ?? ''), [editing, props.initialName]);
  const form = useForm<ClientFormValues>({ resolver: zodResolver(schema) as Resolver<ClientFormValues>, defaultValues: defaults, mode: 'onSubmit', reValidateMode: 'onChange' });
  const { register, handleSubmit, watch, setValue, formState, reset } = form;
  const [feedback, setFeedback] = useState<string | null>(null);
  const [duplicate, setDuplicate] = useState<DuplicateMatch | null>(null);
  const [askDiscard, setAskDiscard] = useState(false);
  const nameRef = useRef<HTMLInputElement | null>(null);
  const photo = usePhotoChoice(open, editing?.avatarSrc ?? null);
  // A chosen or removed photo is a change like any field's.
  const dirty = formState.isDirty || !!photo.file || photo.removed;

  useEffect(() => {
    if (!open) return;
    reset(defaults);
    setFeedback(null);
    setDuplicate(null);
    let frames = 0;
    let raf = 0;
    const focus = () => {
      const el = nameRef.current;
      if (el) {
        el.focus();
        el.setSelectionRange(el.value.length, el.value.length);
      }
      if ((!el || document.activeElement !== el) && (frames += 1) < 40) raf = requestAnimationFrame(focus);
    };
    raf = requestAnimationFrame(focus);
    return () => cancelAnimationFrame(raf);
  }, [open, defaults, reset]);

  const activeTypes = watch('activeContactTypes');

  const requestClose = () => {
    if (formState.isSubmitting) return;
    if (askDiscard) {
      setAskDiscard(false);
      return;
    }
    if (dirty) setAskDiscard(true);
    else props.onClose();
  };

  const toInput = async (v: ClientFormValues): Promise<ClientInput> => ({
    displayName: v.displayName.trim(),
    email: v.email.trim() || null,
    pronouns: v.pronounsOption ? PRONOUN_TEXT[v.pronounsOption] : null,
    manualPatternNotes: v.manualPatternNotes,
    phone: v.activeContactTypes.includes('phone') ? toE164(v.phone, countryCode) : null,
    whatsapp: v.activeContactTypes.includes('whatsapp') ? toE164(v.whatsapp, countryCode) : null,
    telegram: v.activeContactTypes.includes('telegram') ? v.telegram : null,
    ...(await photo.ready()),
    removePhoto: photo.removed && !photo.file,
  });

  const submit = handleSubmit(async (v) => {
    setFeedback(null);
    if (!editing) {
      const match = findDuplicate(v.displayName, v.email, props.active, props.archived);
      if (match && match.key !== duplicate?.key) {
        setDuplicate(match);
        return;
      }
      const r = await props.onCreate(await toInput(v));
      if (!r.ok) setFeedback(r.message);
      else props.onClose();
      return;
    }
    const r = await props.onUpdate(editing.id, await toInput(v));
    if (!r.ok) setFeedback(r.message);
    else props.onClose();
  });

  const onKeyDown = (e: React.KeyboardEvent) => {
    if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) {
      e.preventDefault();
      void submit();
    }
  };

  const nameField = register('displayName', { onChange: () => setDuplicate(null) });
  const emailField = register('email', { onChange: () => setDuplicate(null) });
  const submitLabel = props.submitLabel ?? (editing ? t.submitSave : t.submitAdd);
  const disabled = formState.isSubmitting || (!!editing && !dirty);
  const placeholder = phonePlaceholder(countryCode);

  return (
    <>
      <Dialog open={open} onOpenChange={(o) => !o && requestClose()}>
        <DialogContent className="vt-client-dialog" aria-describedby={undefined} onKeyDown={onKeyDown} data-testid="client-dialog">
          <DialogTitle>{editing ? t.editTitle : t.addTitle}</DialogTitle>
          <form className="vt-form" onSubmit={(e) => void submit(e)} noValidate>
            <div className="vt-photo-field" data-testid="client-photo">
              <Avatar name={watch('displayName') || '?'} colorKey={editing?.id ?? ''} picture={photo.shown} size={56} />
              <Button asChild variant="outline" size="small">
                <label>
                {photo.shown ? t.replacePhoto : t.uploadPhoto}
                <input
                  type="file"
                  accept="image/*"
                  className="vt-sr-only"
                  aria-label={t.photo}
                  onChange={(e) => {
                    const f = e.target.files?.[0];
                    if (f) photo.choose(f);
                    e.target.value = '';
                  }}
                />
                </label>
              </Button>
              {photo.shown ? (
                <Button type="button" variant="ghost" size="small" onClick={photo.remove}>
                  {t.removePhoto}
                </Button>
              ) : null}
            </div>
            <Field label={t.name} error={formState.errors.displayName?.message}>
              <FieldControl>
                <input
                  {...nameField}
                  ref={(el) => {
                    nameField.ref(el);
                    nameRef.current = el;
                  }}
                  placeholder={t.namePlaceholder}
                  autoComplete="off"
                />
              </FieldControl>
            </Field>
            <Field label={t.pronouns}>
              <Select value={watch('pronounsOption') || NOT_SET} onValueChange={(v) => setValue('pronounsOption', (v === NOT_SET ? '' : v) as ClientFormValues['pronounsOption'], { shouldDirty: true })}>
                <FieldControl>
                  <SelectTrigger>
                    <SelectValue />
                  </SelectTrigger>
                </FieldControl>
                <SelectContent>
                  {PRONOUN_OPTIONS.map((o) => (
                    <SelectItem key={o || NOT_SET} value={o || NOT_SET}>
                      {o === '' ? t.pronounsNone : { she_her: t.pronounShe, he_him: t.pronounHe, they_them: t.pronounThey, prefer_not_to_say: t.pronounNotSay }[o]}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </Field>
            <Field label={t.email} hint={t.emailHelp} error={formState.errors.email?.message}>
              <FieldControl>
                <input type="email" inputMode="email" {...emailField} autoComplete="off" />
              </FieldControl>
            </Field>
            <fieldset className="vt-form-group">
              <legend>{t.contacts}</legend>
              {activeTypes.map((kind) => (
                <div key={kind} className="vt-contact-row">
                  <Field label={labels[kind]} error={formState.errors[kind]?.message}>
                    <FieldControl>
                      <input {...register(kind)} inputMode={kind === 'telegram' ? 'text' : 'tel'} placeholder={kind === 'telegram' ? '@username' : placeholder} autoComplete="off" />
                    </FieldControl>
                  </Field>
                  <Button
                    variant="ghost"
                    size="small"
                    aria-label={t.removeContact(labels[kind])}
                    onClick={() => {
                      setValue('activeContactTypes', activeTypes.filter((x) => x !== kind), { shouldDirty: true });
                      setValue(kind, '', { shouldDirty: true });
                    }}
                  >
                    <X size={14} aria-hidden="true" />
                  </Button>
                </div>
              ))}
              <div className="vt-chips">
                {CONTACT_KINDS.filter((k) => !activeTypes.includes(k)).map((kind) => (
                  <Button key={kind} variant="outline" size="small" onClick={() => setValue('activeContactTypes', CONTACT_KINDS.filter((k) => k === kind || activeTypes.includes(k)), { shouldDirty: true })}>
                    + {labels[kind]}
                  </Button>
                ))}
              </div>
            </fieldset>
            <Field label={t.notes} hint={t.notesHelp}>
              <FieldControl>
                <textarea rows={3} {...register('manualPatternNotes')} />
              </FieldControl>
            </Field>
            {duplicate ? (
              <div className="vt-form-warning" role="alert" data-testid="duplicate-warning">
                <span>{duplicateMessage(duplicate, t)}</span>
                <Button
                  size="small"
                  variant="outline"
                  onClick={() => {
                    props.onClose();
                    if (duplicate.kind === 'archived') props.onRestore(duplicate.primaryClient.id);
                    else props.onOpenExisting(duplicate.primaryClient.id);
                  }}
                >
                  {duplicate.kind === 'archived' ? strings.main.sidebar.restore : strings.main.sidebar.openExisting}
                </Button>
              </div>
            ) : null}
            {feedback ? (
              <p className="vt-form-error" role="alert">
                {feedback}
              </p>
            ) : null}
            <DialogActions>
              <Button variant="ghost" onClick={requestClose}>
                {t.cancel}
              </Button>
              <Button type="submit" disabled={disabled}>
                {submitLabel}
              </Button>
            </DialogActions>
          </form>
        </DialogContent>
      </Dialog>
      <AlertDialog open={askDiscard} onOpenChange={setAskDiscard}>
        <AlertDialogContent>
          <AlertDialogTitle>{t.discardTitle}</AlertDialogTitle>
          <AlertDialogDescription>{t.discardBody}</AlertDialogDescription>
          <DialogActions>
            <AlertDialogCancel asChild>
              <Button variant="ghost">{t.keepEditing}</Button>
            </AlertDialogCancel>
            <AlertDialogAction asChild>
              <Button
                variant="solid"
                onClick={() => {
                  setAskDiscard(false);
                  props.onClose();
                }}
              >
                {t.discard}
              </Button>
            </AlertDialogAction>
          </DialogActions>
        </AlertDialogContent>
      </AlertDialog>
    </>
  );
}
