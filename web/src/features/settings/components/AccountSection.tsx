// The "Account" section: profile fields, approaches, the e-mail change and deleting the account.
import { useEffect, useMemo, useRef, useState } from 'react';
import { cn } from '@/lib/classNames';
import { showToast } from '@/lib/toast';
import { emit, isDesktopShell } from '@/desktop';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import { Skeleton } from '@/ui/Skeleton';
import { saveTherapistPhoto } from '@/features/account';
import { PhotoInput, checkUsernameAvailable, isUsernameTaken, usernameMessage, type UsernameState } from '@/features/profile';
import { type AccountData, cityAndLanguages, loadAccount, updateProfile } from '../api/account';
import { saveApproaches } from '../api/approaches';
import { removeTherapistPhoto } from '../api/photo';
import { replacePhoto } from '../lib/photoChange';
import type { PhotoLinks } from '../lib/photoLinks';
import { toggleApproach } from '../lib/approaches';
import { checkNewEmail } from '../lib/email';
import { writeRestoring } from '../lib/restoring';
import { createUsernameCheck } from '../lib/usernameCheck';
import { Card, Row, SectionHead } from './parts';
import type { SettingsViewProps } from './SettingsView';

/** Longest stored language name on the therapist's site. */
const SITE_LANGUAGE_MAX = 40;
const str = (v: unknown) => (typeof v === 'string' ? v : '');

export function AccountSection(props: SettingsViewProps & { photoLinks: PhotoLinks }) {
  const { strings, client, userId, photoLinks } = props;
  const S = strings.settingsPage;
  const A = S.account;
  // Data read ahead by the main window shows at once; the fields start from it.
  const [ahead] = useState(() => props.prefetch?.get(userId) ?? null);
  const p0 = ahead?.profile ?? {};
  const [data, setData] = useState<AccountData | null>(ahead);
  const [failed, setFailed] = useState(false);
  const [name, setName] = useState(str(p0.display_name));
  const [username, setUsername] = useState(str(p0.username));
  const [userState, setUserState] = useState<UsernameState | null>(null);
  const [city, setCity] = useState(str(p0.city));
  const [languages, setLanguages] = useState(Array.isArray(p0.languages) ? (p0.languages as string[]).join(', ') : '');
  const [years, setYears] = useState<number | null>(typeof p0.years_of_practice_bucket === 'number' ? p0.years_of_practice_bucket : null);
  const [supervises, setSupervises] = useState<boolean | null>(typeof p0.supervises_therapists === 'boolean' ? p0.supervises_therapists : null);
  const [approaches, setApproaches] = useState<string[]>(ahead?.methodologyIds ?? []);
  const [emailOpen, setEmailOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const prefetch = props.prefetch;
  const [photo, setPhoto] = useState<string | null>(null);
  const [photoBusy, setPhotoBusy] = useState(false);

  useEffect(() => {
    let live = true;
    const known = !!prefetch?.get(userId);
    loadAccount(client, userId).then(
      (d) => {
        if (!live) return;
        setData(d);
        const p = d.profile ?? {};
        if (typeof p.avatar_path === 'string' && p.avatar_path)
          void photoLinks.get(p.avatar_path, typeof p.avatar_updated_at === 'string' ? p.avatar_updated_at : null).then((url) => live && setPhoto(url));
        // Fields are filled only on a fresh load, so typing is never overwritten by a refresh.
        if (known) return;
        setName(str(p.display_name));
        setUsername(str(p.username));
        setCity(str(p.city));
        setLanguages(Array.isArray(p.languages) ? (p.languages as string[]).join(', ') : '');
        setYears(typeof p.years_of_practice_bucket === 'number' ? p.years_of_practice_bucket : null);
        setSupervises(typeof p.supervises_therapists === 'boolean' ? p.supervises_therapists : null);
        setApproaches(d.methodologyIds);
      },
      () => live && !known && setFailed(true),
    );
    return () => {
      live = false;
    };
  }, [client, userId, prefetch, photoLinks]);
  // Saved changes go into the read-ahead data too, so coming back shows them.
  useEffect(() => {
    if (data) prefetch?.store(userId, data);
  }, [data, prefetch, userId]);

  const check = useMemo(() => createUsernameCheck((n) => checkUsernameAvailable(client, n), setUserState), [client]);
  useEffect(() => () => check.dispose(), [check]);
  const savedProfile = useRef<Record<string, unknown>>({});
  savedProfile.current = data?.profile ?? {};

  const patchSaved = (patch: Record<string, unknown>) => {
    setData((d) => (d ? { ...d, profile: { ...(d.profile ?? {}), ...patch } } : d));
    props.onProfileUpdated(patch);
  };
  const saved = () => showToast({ key: 'settings-saved', color: 'positive', message: A.saved });
  const saveFailed = () => showToast({ color: 'critical', message: A.saveFailed });
  const write = async (patch: Record<string, unknown>) => {
    const { error } = await updateProfile(client, userId, patch);
    if (!error) patchSaved(patch);
    return { error };
  };

  const ready = !!data && !!data.profile;

  const saveName = async () => {
    const next = name.trim();
    if (next === str(savedProfile.current.display_name).trim()) return;
    const r = await write({ display_name: next || null });
    if (r.error) saveFailed();
    else saved();
  };

  const leaveUsername = async () => {
    const old = str(savedProfile.current.username);
    const value = check.leave(username, old);
    if (value === null) return;
    const r = await write({ username: value });
    if (!r.error) {
      setUsername(value);
      setUserState(null);
      saved();
      return;
    }
    setUserState(isUsernameTaken(r.error) ? 'taken' : 'unknown');
    setUsername(old);
  };

  const saveCityLanguages = async () => {
    const next = cityAndLanguages(city, languages, SITE_LANGUAGE_MAX);
    const p = savedProfile.current;
    const before = { city: (p.city as string | null) ?? null, languages: (p.languages as string[] | null) ?? null };
    if (JSON.stringify(before) === JSON.stringify(next)) return;
    const r = await write(next);
    if (r.error) showToast({ color: 'critical', message: A.saveFailed });
  };

  const choose = <T,>(key: string, previous: T, next: T, show: (v: T) => void) =>
    void writeRestoring(previous, next, show, (v) => write({ [key]: v })).then((ok) => !ok && saveFailed());

  const pickPhoto = async (file: File) => {
    setPhotoBusy(true);
    const patch = await replacePhoto(
      {
        show: setPhoto,
        localLink: (f) => URL.createObjectURL(f),
        revoke: (u) => URL.revokeObjectURL(u),
        save: (f) => saveTherapistPhoto(client, userId, f, Date.now()),
        signedLink: (path, at) => photoLinks.get(path, at),
      },
      photo,
      file,
    );
    setPhotoBusy(false);
    if (patch) patchSaved(patch);
    else showToast({ color: 'critical', message: A.photoFailed });
  };

  const dropPhoto = async () => {
    setPhotoBusy(true);
    const stored = str(savedProfile.current.avatar_path);
    const ok = await removeTherapistPhoto(client, userId, stored || null).catch(() => false);
    setPhotoBusy(false);
    if (!ok) return showToast({ color: 'critical', message: A.photoFailed });
    setPhoto(null);
    patchSaved({ avatar_path: null, avatar_updated_at: null });
  };

  const changeApproaches = async (next: string[], previous: string[]) => {
    setApproaches(next);
    try {
      await saveApproaches(client, userId, previous, next);
      setData((d) => (d ? { ...d, methodologyIds: next } : d));
      const first = data?.methodologies.find((m) => m.id === next[0]);
      if (first?.slug) {
        const r = await write({ default_method: first.slug });
        if (r.error) throw new Error('default_method');
      }
      if (isDesktopShell()) void emit('vantor-methodologies-changed').catch(() => undefined);
    } catch {
      setApproaches(previous);
      showToast({ color: 'critical', message: A.approachesFailed, actions: [{ label: A.retry, onClick: () => void changeApproaches(next, previous) }] });
    }
  };

  if (failed) {
    return (
      <>
        <SectionHead title={A.title} description={A.description} />
        <p className="vt-set-note">{A.saveFailed}</p>
      </>
    );
  }
  if (!data) {
    return (
      <div data-testid="settings-account-loading" aria-busy="true">
        <SectionHead title={A.title} description={A.description} />
        <Skeleton style={{ height: 180, marginTop: 16 }} />
      </div>
    );
  }

  const chip = (on: boolean, label: string, onClick: () => void, key?: string) => (
    <button key={key ?? label} type="button" className={cn('vt-chip', on && 'is-on')} aria-pressed={on} disabled={!ready} onClick={onClick}>
      {label}
    </button>
  );

  return (
    <div className="vt-set-stack" data-testid="settings-account">
      <SectionHead title={A.title} description={A.description} />
      <Card title={A.profile}>
        <div className="vt-set-photo" data-testid="settings-photo">
          <PhotoInput
            url={photo}
            name={name || props.email}
            texts={{ upload: A.choosePhoto, replace: A.choosePhoto, remove: A.removePhoto }}
            busy={photoBusy}
            disabled={!ready}
            onPick={(f) => void pickPhoto(f)}
            onRemove={() => void dropPhoto()}
          />
          <span className="vt-set-row-label">{A.photo}</span>
        </div>
        <Field label={A.displayName}>
          <FieldControl>
            <input className="vt-input" value={name} disabled={!ready} onChange={(e) => setName(e.target.value)} onBlur={() => void saveName()} data-testid="settings-name" />
          </FieldControl>
        </Field>
        <Field label={A.username} error={usernameMessage(userState, strings, true)}>
          <span className="vt-input-group">
            <span aria-hidden="true">@</span>
            <FieldControl>
              <input
                className="vt-input"
                value={username}
                disabled={!ready}
                autoCapitalize="off"
                spellCheck={false}
                onChange={(e) => {
                  setUsername(e.target.value);
                  check.typed(e.target.value);
                }}
                onBlur={() => void leaveUsername()}
                data-testid="settings-username"
              />
            </FieldControl>
            {userState === 'checking' ? <span role="status" aria-label={strings.onboarding.username.checking} className="vt-spinner" /> : null}
            {userState === 'available' ? <span role="img" aria-label={strings.onboarding.username.available}>✓</span> : null}
          </span>
        </Field>
        {props.context.siteAvailable ? (
          <>
            <Field label={A.city}>
              <FieldControl>
                <input className="vt-input" value={city} maxLength={100} disabled={!ready} onChange={(e) => setCity(e.target.value)} onBlur={() => void saveCityLanguages()} />
              </FieldControl>
            </Field>
            <Field label={A.languages} hint={A.languagesHint}>
              <FieldControl>
                <input className="vt-input" value={languages} disabled={!ready} onChange={(e) => setLanguages(e.target.value)} onBlur={() => void saveCityLanguages()} />
              </FieldControl>
            </Field>
          </>
        ) : null}
        <fieldset className="vt-form-group">
          <legend>{A.years}</legend>
          <div className="vt-set-chiprow">{A.yearBuckets.map((label, i) => chip(years === i, label, () => years !== i && choose('years_of_practice_bucket', years, i, setYears)))}</div>
        </fieldset>
        <fieldset className="vt-form-group">
          <legend>{A.supervises}</legend>
          <div className="vt-set-chiprow">
            {chip(supervises === true, A.yes, () => supervises !== true && choose('supervises_therapists', supervises, true, setSupervises))}
            {chip(supervises === false, A.no, () => supervises !== false && choose('supervises_therapists', supervises, false, setSupervises))}
          </div>
        </fieldset>
      </Card>
      <Card title={A.approaches}>
        <p className="vt-set-note">{A.approachesHint}</p>
        <div className="vt-set-chiprow" data-testid="settings-approaches">
          {data.methodologies.map((m) =>
            chip(approaches.includes(m.id), m.name, () => {
              const next = toggleApproach(approaches, m.id);
              if (next.length !== approaches.length) void changeApproaches(next, approaches);
            }, m.id),
          )}
        </div>
      </Card>
      <Card title={S.security.title}>
        <Row label={S.security.email} body={props.email} testId="settings-email">
          <Button size="small" variant="outline" onClick={() => setEmailOpen(true)}>
            {S.security.changeEmail}
          </Button>
        </Row>
      </Card>
      <Card title={S.deleteAccount.title}>
        <Row label={S.deleteAccount.row} body={S.deleteAccount.rowBody}>
          <Button size="small" variant="outline" className="vt-set-danger" onClick={() => setDeleteOpen(true)}>
            {S.deleteAccount.confirm}
          </Button>
        </Row>
      </Card>
      {emailOpen ? <ChangeEmailDialog {...props} onClose={() => setEmailOpen(false)} /> : null}
      {deleteOpen ? <DeleteAccountDialog {...props} onClose={() => setDeleteOpen(false)} /> : null}
    </div>
  );
}

function ChangeEmailDialog(props: SettingsViewProps & { onClose: () => void }) {
  const S = props.strings.settingsPage.security;
  const [value, setValue] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [sentTo, setSentTo] = useState<string | null>(null);
  const send = async () => {
    const problem = checkNewEmail(props.email, value);
    if (problem) return setError(problem === 'same_email' ? S.same : S.invalid);
    setBusy(true);
    setError(null);
    const email = value.trim();
    try {
      const { error: e } = await props.client.auth.updateUser({ email, data: { locale: props.locale } });
      if (e) setError(S.failed);
      else setSentTo(email);
    } catch {
      setError(S.failed);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog open onOpenChange={(o) => !o && !busy && props.onClose()}>
      <DialogContent data-testid="change-email-dialog">
        {sentTo ? (
          <>
            <DialogTitle>{S.sentTitle}</DialogTitle>
            <DialogDescription>{S.sentBody(sentTo)}</DialogDescription>
            <DialogActions>
              <Button onClick={props.onClose}>{S.done}</Button>
            </DialogActions>
          </>
        ) : (
          <>
            <DialogTitle>{S.dialogTitle}</DialogTitle>
            <DialogDescription>{S.dialogBody}</DialogDescription>
            <Field label={S.current}>
              <FieldControl>
                <input className="vt-input" value={props.email} readOnly />
              </FieldControl>
            </Field>
            <Field label={S.next} error={error}>
              <FieldControl>
                <input
                  className="vt-input"
                  type="email"
                  value={value}
                  placeholder={S.placeholder}
                  onChange={(e) => setValue(e.target.value)}
                  onKeyDown={(e) => e.key === 'Enter' && !busy && void send()}
                  data-testid="new-email"
                />
              </FieldControl>
            </Field>
            <DialogActions>
              <Button variant="outline" disabled={busy} onClick={props.onClose}>
                {S.cancel}
              </Button>
              <Button disabled={busy} onClick={() => void send()}>
                {busy ? S.sending : S.send}
              </Button>
            </DialogActions>
          </>
        )}
      </DialogContent>
    </Dialog>
  );
}

function DeleteAccountDialog(props: SettingsViewProps & { onClose: () => void }) {
  const S = props.strings.settingsPage.deleteAccount;
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const go = async () => {
    setBusy(true);
    setError(null);
    const problem = await props.onDeleteAccount();
    setBusy(false);
    if (problem) setError(problem === 'account_delete_unavailable' ? S.unavailable : problem === 'therapist_profile_required' ? S.profileRequired : S.failed);
  };
  return (
    <AlertDialog open onOpenChange={(o) => !o && !busy && props.onClose()}>
      <AlertDialogContent data-testid="delete-account-dialog">
        <AlertDialogTitle>{S.dialogTitle}</AlertDialogTitle>
        <AlertDialogDescription>{S.dialogBody}</AlertDialogDescription>
        {error ? (
          <p className="vt-form-error" role="alert">
            {error}
          </p>
        ) : null}
        <DialogActions>
          <AlertDialogCancel asChild>
            <Button variant="outline" disabled={busy}>
              {S.cancel}
            </Button>
          </AlertDialogCancel>
          <Button className="vt-set-danger" disabled={busy} onClick={() => void go()}>
            {busy ? S.deleting : S.confirm}
          </Button>
        </DialogActions>
      </AlertDialogContent>
    </AlertDialog>
  );
}
