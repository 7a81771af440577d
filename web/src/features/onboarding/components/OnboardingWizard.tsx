// The wizard that creates a therapist's profile: about you, how you found us, the principles and,
// in the program, the microphone.
import { useEffect, useMemo, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { Button } from '@/ui/Button';
import { Field, FieldControl } from '@/ui/Field';
import { EmptyState } from '@/ui/EmptyState';
import { cn } from '@/lib/classNames';
import { removeLocal, writeLocal } from '@/lib/storage';
import { track } from '@/analytics';
import { invoke, invokeOr, invokeQuiet } from '@/desktop';
import type { Strings } from '@/i18n';
import { EMPTY_DRAFT, FLOW_VERSION, STARTED_KEY, STEP_NAMES, activeKey, completedKey, draftKey, initialStep, readDraft, writeDraft, type DraftValues } from '../lib/draft';
import { countryLabel, countryOfZone, detectCountryByIp, rankCountries, type Country } from '../lib/countries';
import { saveProfile, CONSENT_KEY, type SaveProblem } from '../api/saveProfile';
import { enterReminders } from '../lib/reminders';
import { replaceApproaches } from '../api/approaches';

const REFERRALS = ['vantor_invite', 'search', 'ai_assistant', 'colleague', 'community', 'telegram', 'threads', 'linkedin', 'youtube', 'reddit', 'client', 'other'] as const;
const GEO_URL = process.env.NEXT_PUBLIC_VANTOR_GEO_URL ?? '';

export interface OnboardingWizardProps {
  strings: Strings;
  locale: string;
  client: SupabaseClient;
  user: { id: string; email: string | null; name: string | null };
  desktop: boolean;
  profileExists: boolean;
  onCompleted: () => void;
  onSignOut: () => void;
}

interface Methodology {
  id: string;
  name: string;
  slug?: string | null;
  code?: string | null;
}

export function OnboardingWizard(props: OnboardingWizardProps) {
  const { strings, client, user, desktop } = props;
  const t = strings.onboarding.wizard;
  const stored = useMemo(() => readDraft(user.id), [user.id]);
  const [values, setValues] = useState<DraftValues>(() => ({ ...EMPTY_DRAFT, displayName: user.name ?? '', ...(stored?.values ?? {}) }));
  const [step, setStep] = useState(() => initialStep(stored?.step ?? null, props.profileExists, desktop));
  const [countries, setCountries] = useState<Country[]>([]);
  const [methods, setMethods] = useState<Methodology[]>([]);
  const [loadFailed, setLoadFailed] = useState(false);
  const [reload, setReload] = useState(0);
  const [detected, setDetected] = useState<string | null>(null);
  const [query, setQuery] = useState('');
  const [errors, setErrors] = useState<Partial<Record<'name' | 'country' | 'approaches' | 'form', string>>>({});
  const [saveFailed, setSaveFailed] = useState(false);
  const [busy, setBusy] = useState(false);
  const [mic, setMic] = useState<string>('unknown');
  const total = desktop ? 5 : 3;
  const [autostart, setAutostart] = useState<'pending' | 'on' | 'failed'>('pending');
  const [notify, setNotify] = useState<string>('unknown');
  const attempt = useRef(0);

  useEffect(() => {
    writeLocal(STARTED_KEY, '1');
    writeLocal(activeKey(user.id), '1');
  }, [user.id]);
  useEffect(() => writeDraft(user.id, values, step), [user.id, values, step]);
  useEffect(() => track('onboarding_step_viewed', { step, step_name: STEP_NAMES[step], flow_version: FLOW_VERSION }), [step]);

  // Countries and approaches, then the country: chosen, else the lookup, else the time zone.
  useEffect(() => {
    let alive = true;
    const mine = ++attempt.current;
    void (async () => {
      const [c, m] = await Promise.all([
        client.from('countries').select('*').order('name_en', { ascending: true }),
        client.from('methodologies').select('*').order('sort_order', { ascending: true }),
      ]);
      if (!alive || mine !== attempt.current) return;
      if (c.error || m.error) {
        setLoadFailed(true);
        return;
      }
      setLoadFailed(false);
      const list = (c.data ?? []) as Country[];
      setCountries(list);
      setMethods((m.data ?? []) as Methodology[]);
      if (values.countryCode) return;
      const found = (GEO_URL ? await detectCountryByIp(GEO_URL, list) : null) ?? countryOfZone(Intl.DateTimeFormat().resolvedOptions().timeZone, list);
      if (!alive || !found) return;
      setDetected(found);
      setValues((v) => (v.countryCode ? v : { ...v, countryCode: found }));
    })();
    return () => {
      alive = false;
    };
    // Loaded once per attempt; the retry button bumps the attempt.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [client, reload]);

  // The microphone step reads the state on entry and whenever the window comes back.
  useEffect(() => {
    if (step !== 3) return;
    const read = () => void invokeOr<Record<string, string>>('check_permissions', {}, {}).then((p) => setMic(String(p?.microphone ?? 'unknown')));
    read();
    window.addEventListener('focus', read);
    return () => window.removeEventListener('focus', read);
  }, [step]);

  // Reminders: start at login goes on by itself on entry; notifications are asked for.
  useEffect(() => {
    if (step !== 4) return;
    let live = true;
    void enterReminders({
      autostartOn: async () => (await invoke<unknown>('plugin:autostart|is_enabled')) === true,
      enableAutostart: async () => {
        await invoke('plugin:autostart|enable');
      },
      log: (line) => console.warn(line),
    }).then((r) => live && setAutostart(r));
    void invokeOr<unknown>('plugin:notification|permission_state', undefined, 'unknown').then((v) => live && setNotify(String(v)));
    return () => {
      live = false;
    };
  }, [step]);

  const set = <K extends keyof DraftValues>(k: K, v: DraftValues[K]) => setValues((x) => ({ ...x, [k]: v }));
  const next = (from: number) => {
    track('onboarding_step_completed', { step: from, step_name: STEP_NAMES[from], flow_version: FLOW_VERSION });
    if (from + 1 >= total) complete();
    else setStep(from + 1);
  };
  const complete = () => {
    removeLocal(STARTED_KEY);
    removeLocal(activeKey(user.id));
    removeLocal(draftKey(user.id));
    if (!localStorage.getItem(completedKey(user.id))) track('onboarding_completed', {});
    writeLocal(completedKey(user.id), '1');
    props.onCompleted();
  };

  const problemText = (p: SaveProblem) =>
    ({ signIn: t.signIn, consent: t.consent, country: t.countryCode, clientsPerWeek: t.clientsPerWeek, years: t.years, username: strings.onboarding.validation.invalid, failed: '' })[p];

  const submitProfile = async () => {
    const e: typeof errors = {};
    if (!values.displayName.trim()) e.name = t.nameMissing;
    if (!values.countryCode) e.country = t.countryMissing;
    if (methods.length > 0 && values.methodologyIds.length === 0) e.approaches = t.approachesMissing;
    setErrors(e);
    if (Object.keys(e).length > 0) return;
    setBusy(true);
    const first = methods.find((m) => m.id === values.methodologyIds[0]);
    const r = await saveProfile(client, { id: user.id, email: user.email }, values, {
      defaultMethod: first ? (first.code ?? first.slug ?? null) : null,
      timeZone: Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC',
    });
    if (!r.ok) {
      setBusy(false);
      if (r.problem === 'failed') setSaveFailed(true);
      else setErrors({ form: problemText(r.problem) });
      return;
    }
    if (values.methodologyIds.length > 0) {
      const failed = await replaceApproaches(client, user.id, values.methodologyIds);
      if (failed) {
        setBusy(false);
        setSaveFailed(true);
        return;
      }
    }
    const name = values.displayName.trim();
    void client.auth.updateUser({ data: { first_name: name.split(/\s+/)[0], name } }).catch(() => undefined);
    removeLocal(CONSENT_KEY);
    set('username', String(r.profile.username ?? values.username));
    track('signup_completed', {});
    track('username_set', {});
    setBusy(false);
    next(0);
  };

  if (saveFailed) {
    return (
      <div className="vt-onboarding" data-testid="onboarding-save-failed">
        <EmptyState title={t.saveFailedTitle} description={t.saveFailedBody} action={<Button onClick={() => { setSaveFailed(false); void submitProfile(); }}>{t.tryAgain}</Button>} />
      </div>
    );
  }

  const ranked = rankCountries(countries, query, props.locale).slice(0, 8);
  const chosen = countries.find((c) => c.code === values.countryCode);
  let body: React.ReactNode;
  if (step === 0) {
    body = (
      <>
        <h1>{t.profileTitle}</h1>
        <Field label={t.name} error={errors.name}>
          <FieldControl>
            <input value={values.displayName} onChange={(e) => set('displayName', e.target.value)} autoComplete="name" />
          </FieldControl>
        </Field>
        <Field label={t.username}>
          <FieldControl>
            <input value={values.username} onChange={(e) => set('username', e.target.value.toLowerCase())} autoComplete="username" />
          </FieldControl>
        </Field>
        <Field label={t.country} error={errors.country} hint={chosen ? `${countryLabel(chosen, props.locale)}${detected === chosen.code ? ` · ${t.detected}` : ''}` : undefined}>
          <FieldControl>
            <input value={query} placeholder={t.countrySearch} onChange={(e) => setQuery(e.target.value)} data-testid="country-search" />
          </FieldControl>
        </Field>
        <div className="vt-chips" role="listbox" aria-label={t.country}>
          {ranked.map((c) => (
            <button key={c.code} type="button" role="option" aria-selected={c.code === values.countryCode} className={cn('vt-chip', c.code === values.countryCode && 'is-on')} onClick={() => set('countryCode', c.code)}>
              {countryLabel(c, props.locale)}
            </button>
          ))}
        </div>
        {methods.length > 0 ? (
          <fieldset className="vt-form-group">
            <legend>{t.approaches}</legend>
            <div className="vt-chips">
              {methods.map((m) => {
                const on = values.methodologyIds.includes(m.id);
                return (
                  <button key={m.id} type="button" aria-pressed={on} className={cn('vt-chip', on && 'is-on')} onClick={() => set('methodologyIds', on ? values.methodologyIds.filter((x) => x !== m.id) : [...values.methodologyIds, m.id])}>
                    {m.name}
                  </button>
                );
              })}
            </div>
            {errors.approaches ? <span className="vt-field-error">{errors.approaches}</span> : null}
          </fieldset>
        ) : null}
        {errors.form ? <p className="vt-form-error" role="alert">{errors.form}</p> : null}
        <Button onClick={() => void submitProfile()} disabled={busy || loadFailed} data-testid="onboarding-continue">
          {t.continue}
        </Button>
      </>
    );
  } else if (step === 1) {
    body = (
      <>
        <h1>{t.referralTitle}</h1>
        <div className="vt-chips">
          {REFERRALS.map((r) => {
            const on = values.referralSource === r;
            return (
              <button key={r} type="button" aria-pressed={on} className={cn('vt-chip', on && 'is-on')} onClick={() => set('referralSource', on ? '' : r)}>
                {t.referral[r]}
              </button>
            );
          })}
        </div>
        {values.referralSource === 'other' ? (
          <Field label={t.referralOther}>
            <FieldControl>
              <input maxLength={60} value={values.referralSourceCustom} onChange={(e) => set('referralSourceCustom', e.target.value)} />
            </FieldControl>
          </Field>
        ) : null}
        <div className="vt-row">
          <Button variant="ghost" onClick={() => next(1)}>
            {t.skip}
          </Button>
          <Button
            onClick={() => {
              const source = values.referralSource === 'other' ? values.referralSourceCustom.trim() : values.referralSource;
              if (source) void client.from('therapist_profiles').update({ referral_source: source }).eq('id', user.id).then(() => undefined, () => undefined);
              next(1);
            }}
          >
            {t.continue}
          </Button>
        </div>
      </>
    );
  } else if (step === 2) {
    body = (
      <>
        <h1>{t.principlesTitle}</h1>
        <ul className="vt-principles">
          {t.principles.map((p) => (
            <li key={p}>{p}</li>
          ))}
        </ul>
        <Button onClick={() => next(2)} data-testid="onboarding-continue">
          {t.continue}
        </Button>
      </>
    );
  } else if (step === 4) {
    body = (
      <>
        <h1>{t.remindersTitle}</h1>
        <div className="vt-permission-row" data-testid="reminder-autostart" data-state={autostart}>
          <div>
            <strong>{t.startAtLogin}</strong>
            <p className="vt-muted">{autostart === 'failed' ? t.startAtLoginFailed : t.startAtLoginBody}</p>
          </div>
          {autostart === 'on' ? <span>{t.done}</span> : null}
        </div>
        <div className="vt-permission-row" data-testid="reminder-notifications">
          <div>
            <strong>{t.notifications}</strong>
            <p className="vt-muted">{t.notificationsBody}</p>
          </div>
          {notify === 'granted' ? (
            <span>{t.done}</span>
          ) : (
            <Button size="small" onClick={() => void invokeOr<unknown>('plugin:notification|request_permission', undefined, 'unknown').then((v) => setNotify(String(v)))}>
              {t.allow}
            </Button>
          )}
        </div>
        <div className="vt-row">
          <Button variant="ghost" onClick={() => setStep(3)}>
            {t.back}
          </Button>
          <Button onClick={() => next(4)} data-testid="onboarding-continue">
            {t.continue}
          </Button>
        </div>
      </>
    );
  } else {
    const granted = mic === 'granted';
    body = (
      <>
        <h1>{t.permissionsTitle}</h1>
        <div className="vt-permission-row">
          <div>
            <strong>{t.microphone}</strong>
            <p className="vt-muted">{t.microphoneBody}</p>
          </div>
          {granted ? (
            <span>{t.done}</span>
          ) : mic === 'notDetermined' || mic === 'unknown' ? (
            <Button size="small" onClick={() => void invokeOr<string>('request_permission', { kind: 'microphone' }, 'unknown').then(setMic)}>
              {t.allow}
            </Button>
          ) : (
            <Button size="small" variant="outline" onClick={() => invokeQuiet('open_permission_settings', { kind: 'microphone' })}>
              {t.settings}
            </Button>
          )}
        </div>
        <div className="vt-row">
          <Button variant="ghost" onClick={() => setStep(2)}>
            {t.back}
          </Button>
          <Button onClick={() => next(3)}>{t.continue}</Button>
        </div>
      </>
    );
  }

  return (
    <div className="vt-onboarding" data-testid="onboarding" data-step={step}>
      <div className="vt-onboarding-top">
        <span className="vt-muted">{t.step(step + 1, total)}</span>
        <Button variant="ghost" size="small" onClick={props.onSignOut}>
          {t.signOut}
        </Button>
      </div>
      {loadFailed ? (
        <p className="vt-notice vt-notice-error" role="alert">
          {t.loadFailed}{' '}
          <Button size="small" variant="outline" onClick={() => setReload((n) => n + 1)}>
            {t.tryAgain}
          </Button>
        </p>
      ) : null}
      <section className="vt-onboarding-card">{body}</section>
    </div>
  );
}
