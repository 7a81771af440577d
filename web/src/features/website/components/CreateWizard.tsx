// "/create": a therapist without an account builds a draft of their website in seven steps,
// optionally prefilled from links to their public pages.
import Head from 'next/head';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { cloudConfig } from '@/cloud/config';
import { LOCALES, type Locale, type Strings } from '@/i18n';
import { methodologyName } from '@/i18n/methodologyNames';
import { useLocale } from '@/i18n/useLocale';
import { PRODUCT_SITE } from '@/lib/productSite';
import { windowTitle } from '@/lib/routes';
import { LANGUAGES, MethodsPicker, slugify, validateUsername, type Method } from '@/features/profile';
import { zoneCountry } from '@/features/onboarding';
import { Button } from '@/ui/Button';
import { Field, FieldControl } from '@/ui/Field';
import { loadMethods, siteDraft } from '../api/siteDraft';
import { BlogEditor, type EditorContext, PricesEditor, ReqEditor } from './BlockEditors';
import { ContactsEditor } from './ContentTab';
import { scheduleSummary } from '../lib/editing';
import { suggestedSocials } from '../lib/socials';
import type { Format } from '../lib/document';
import { composeSettings, draftAddress, draftProfile, isDraftToken, openDraft, readAnswers, type WizardAnswers } from '../lib/draft';
import { MAX_SIDE, firstThatFits, fitWithin } from '../lib/imageMath';
import {
  BUILDING_TICK_MS,
  LINK_MAX,
  MAX_LINKS,
  NAME_MAX,
  OPEN_DELAY_MS,
  READING_TICK_MS,
  START_LINK_FIELDS,
  STEP_COUNT,
  aboutSentence,
  addLanguage,
  fromPrefill,
  languageChips,
  leavePlace,
  newAnswers,
  retranslate,
  splitLinks,
  withName,
} from '../lib/wizard';

const DRAFT_HOST = process.env.NEXT_PUBLIC_VANTOR_DRAFT_HOST || PRODUCT_SITE;
const LANGUAGE_NAMES = LANGUAGES.map((l) => l.name);

type Screen =
  | { kind: 'boot' }
  | { kind: 'loading' }
  | { kind: 'gone' }
  | { kind: 'links'; problem: 'no_sources' | 'failed' | null }
  | { kind: 'reading' }
  | { kind: 'steps' }
  | { kind: 'building' }
  | { kind: 'failed' };

const nativeName = (locale: Locale) => LANGUAGES.find((l) => l.code === locale)?.name ?? '';
const defaultsOf = (strings: Strings, locale: Locale) => ({
  language: nativeName(locale),
  currency: strings.siteDraft.currencyDefault,
  templates: strings.siteDraft.serviceTemplates,
});
const freshAnswers = (strings: Strings, locale: Locale) =>
  newAnswers(strings.siteDraft.serviceTemplates[0] ?? '', nativeName(locale), strings.siteDraft.currencyDefault);

/** Ticks one line per interval while `running`; starts over when it starts again. */
function useTicker(lines: number, interval: number, running: boolean): number {
  const [count, setCount] = useState(0);
  useEffect(() => {
    setCount(0);
    if (!running) return;
    const id = setInterval(() => setCount((c) => Math.min(lines, c + 1)), interval);
    return () => clearInterval(id);
  }, [lines, interval, running]);
  return count;
}

/** A chosen image scaled to 1,600 px and encoded as JPEG at the first quality that fits. */
async function preparePhoto(file: File): Promise<string | null> {
  try {
    const bitmap = await createImageBitmap(file);
    const size = fitWithin(bitmap.width, bitmap.height, MAX_SIDE);
    const canvas = document.createElement('canvas');
    canvas.width = size.width;
    canvas.height = size.height;
    const ctx = canvas.getContext('2d');
    if (!ctx) return null;
    ctx.drawImage(bitmap, 0, 0, size.width, size.height);
    bitmap.close();
    return await firstThatFits(async (q) => canvas.toDataURL('image/jpeg', q));
  } catch {
    return null;
  }
}

export function CreateWizard() {
  const { strings, locale, setLocale } = useLocale();
  const s = strings.siteDraft;
  const [screen, setScreen] = useState<Screen>({ kind: 'boot' });
  const [answers, setAnswers] = useState<WizardAnswers>(() => freshAnswers(strings, locale));
  const [loaded, setLoaded] = useState(false);
  const [token, setToken] = useState<string | null>(null);
  const [photo, setPhoto] = useState<string | null>(null);
  const [photoChanged, setPhotoChanged] = useState(false);
  const [photoFailed, setPhotoFailed] = useState(false);
  const [step, setStep] = useState(0);
  const [links, setLinks] = useState<string[]>(() => Array(START_LINK_FIELDS).fill(''));
  const [methods, setMethods] = useState<Method[]>([]);
  const [country] = useState(() => (typeof Intl === 'undefined' ? null : zoneCountry(Intl.DateTimeFormat().resolvedOptions().timeZone)));
  const [pending, setPending] = useState<{ answers: WizardAnswers; token: string | null; photoUrl: string | null } | null>(null);
  const [saved, setSaved] = useState<string | null>(null);
  const methodsAsked = useRef(false);
  const priorLocale = useRef<{ strings: Strings; locale: Locale }>({ strings, locale });

  const readingTicks = useTicker(s.reading.length, READING_TICK_MS, screen.kind === 'reading');
  const buildingTicks = useTicker(s.building.length, BUILDING_TICK_MS, screen.kind === 'building');

  // Boot: a draft from the address, else the first screen. A malformed token asks nothing.
  useEffect(() => {
    const draft = new URLSearchParams(window.location.search).get('draft');
    if (draft !== null) {
      if (!isDraftToken(draft)) return setScreen({ kind: 'gone' });
      setScreen({ kind: 'loading' });
      void openDraft(draft, async (t) => {
        const r = await siteDraft({ action: 'answers', token: t });
        return r.ok ? r.data : { state: 'failed' };
      }).then((opened) => {
        if (opened.screen === 'gone') return setScreen({ kind: 'gone' });
        setAnswers(opened.answers);
        setLoaded(true);
        setToken(draft);
        setPhoto(opened.photoUrl);
        setScreen({ kind: 'steps' });
      });
      return;
    }
    setScreen(cloudConfig() ? { kind: 'links', problem: null } : { kind: 'steps' });
  }, []);

  // The methods list, once a screen can use it.
  const wantsMethods = screen.kind === 'links' || screen.kind === 'steps';
  useEffect(() => {
    if (!wantsMethods || methodsAsked.current) return;
    methodsAsked.current = true;
    void loadMethods().then((r) => {
      if (r.ok && Array.isArray(r.data)) setMethods(r.data);
    });
  }, [wantsMethods]);

  // A new UI language before anything was loaded carries its defaults into the answers.
  useEffect(() => {
    const prior = priorLocale.current;
    priorLocale.current = { strings, locale };
    if (loaded || prior.locale === locale) return;
    setAnswers((a) => retranslate(a, defaultsOf(prior.strings, prior.locale), defaultsOf(strings, locale)));
  }, [strings, locale, loaded]);

  // Reading: the steps open once every line ticked and the answers arrived.
  useEffect(() => {
    if (screen.kind !== 'reading' || !pending || readingTicks < s.reading.length) return;
    const id = setTimeout(() => {
      setAnswers(fromPrefill(pending.answers, nativeName(locale), s.serviceTemplates[0] ?? '', slugify));
      setLoaded(true);
      setToken(pending.token);
      setPhoto(pending.photoUrl);
      setPending(null);
      setStep(0);
      setScreen({ kind: 'steps' });
    }, OPEN_DELAY_MS);
    return () => clearTimeout(id);
  }, [screen.kind, pending, readingTicks, s.reading.length, s.serviceTemplates, locale]);

  // Building: the draft opens once every line ticked and the save succeeded.
  useEffect(() => {
    if (screen.kind !== 'building' || !saved || buildingTicks < s.building.length) return;
    const id = setTimeout(() => window.location.assign(draftAddress(DRAFT_HOST, saved)), OPEN_DELAY_MS);
    return () => clearTimeout(id);
  }, [screen.kind, saved, buildingTicks, s.building.length]);

  const update = (patch: Partial<WizardAnswers>) => setAnswers((a) => ({ ...a, ...patch }));
  const updateValues = (patch: Partial<WizardAnswers['values']>) => setAnswers((a) => ({ ...a, values: { ...a.values, ...patch } }));

  const fillMyself = () => {
    setStep(0);
    setScreen({ kind: 'steps' });
  };

  const readLinks = async () => {
    setPending(null);
    setScreen({ kind: 'reading' });
    const r = await siteDraft({ action: 'prefill', links: splitLinks(links) });
    if (!r.ok) return setScreen({ kind: 'links', problem: 'failed' });
    if (r.data.state === 'no_sources') return setScreen({ kind: 'links', problem: 'no_sources' });
    const read = r.data.state === 'ok' ? readAnswers(r.data.answers) : null;
    if (!read) return setScreen({ kind: 'links', problem: 'failed' });
    setPending({ answers: read, token: isDraftToken(r.data.token) ? r.data.token : null, photoUrl: typeof r.data.photoUrl === 'string' ? r.data.photoUrl : null });
  };

  const methodNames = () =>
    answers.methodSlugs.map((slug) => {
      const m = methods.find((x) => x.slug === slug);
      return m ? methodologyName(strings, locale, m) : slug;
    });

  const build = async () => {
    setSaved(null);
    setScreen({ kind: 'building' });
    const settings = composeSettings(answers, methodNames(), {
      about: (p) => aboutSentence(s, p),
      defaultFaq: s.faq.map((f) => ({ q: f.q, a: f.a, on: true })),
    });
    const r = await siteDraft({
      action: 'save',
      ...(token ? { token } : {}),
      answers,
      profile: draftProfile(answers, country),
      settings,
      ...(photoChanged && photo ? { photo } : {}),
    });
    if (!r.ok || r.data.state !== 'ok' || !isDraftToken(r.data.token)) return setScreen({ kind: 'failed' });
    setToken(r.data.token);
    setPhotoChanged(false);
    setSaved(r.data.token);
  };

  const buildNew = () => {
    window.history.replaceState(window.history.state, '', window.location.pathname);
    setAnswers(freshAnswers(strings, locale));
    setLoaded(false);
    setToken(null);
    setPhoto(null);
    setScreen({ kind: 'links', problem: null });
  };

  const goNext = () => {
    if (step === 1) setAnswers(leavePlace);
    if (step === STEP_COUNT - 1) void build();
    else setStep(step + 1);
  };
  const goBack = () => {
    if (step === 1) setAnswers(leavePlace);
    setStep(Math.max(0, step - 1));
  };

  const choosePhoto = async (file: File | undefined) => {
    if (!file) return;
    const url = await preparePhoto(file);
    setPhotoFailed(url === null);
    if (url) {
      setPhoto(url);
      setPhotoChanged(true);
    }
  };

  const home = `${PRODUCT_SITE}${locale === 'ru' ? 'ru/' : ''}`;
  const frame = (body: ReactNode) => (
    <div className="vt-create" data-screen={screen.kind}>
      <Head>
        <title>{windowTitle(`${s.title} | Vantor`)}</title>
        <meta name="description" content={s.description} />
        <meta name="robots" content="noindex" />
        <link rel="canonical" href={`${PRODUCT_SITE}create`} />
        <meta property="og:title" content={windowTitle(`${s.title} | Vantor`)} />
        <meta property="og:description" content={s.description} />
        <meta property="og:image" content={`${PRODUCT_SITE}og/create.png`} />
        <meta property="og:image:width" content="1200" />
        <meta property="og:image:height" content="630" />
        <meta name="twitter:card" content="summary_large_image" />
      </Head>
      <header className="vt-create-header">
        <a className="vt-create-wordmark" href={home} aria-label={s.wordmarkHome}>
          Vantor
        </a>
      </header>
      <div className="vt-create-body">{body}</div>
      <footer className="vt-create-footer">
        <a href={`${home}privacy`}>{s.privacy}</a>
        <a href={`${home}terms`}>{s.terms}</a>
        <label>
          <span className="vt-sr-only">{s.language}</span>
          <select value={locale} onChange={(e) => setLocale(e.target.value)} aria-label={s.language}>
            {LOCALES.map((l) => (
              <option key={l} value={l}>
                {nativeName(l)}
              </option>
            ))}
          </select>
        </label>
      </footer>
    </div>
  );

  if (screen.kind === 'boot') return frame(<div className="vt-busy" aria-busy="true" />);
  if (screen.kind === 'loading')
    return frame(
      <p className="vt-create-lead" aria-busy="true" data-testid="create-loading">
        {s.loadingAnswers}
      </p>,
    );
  if (screen.kind === 'gone')
    return frame(
      <div className="vt-create-card" data-testid="create-gone">
        <p>{s.gone}</p>
        <Button onClick={buildNew}>{s.buildNew}</Button>
      </div>,
    );
  if (screen.kind === 'links')
    return frame(
      <div className="vt-create-card" data-testid="create-links">
        <h1>{s.linksTitle}</h1>
        <p className="vt-create-hint">{s.linksHint}</p>
        {links.map((value, i) => (
          <Field key={i} label={s.linkLabel(i + 1)}>
            <FieldControl>
              <input
                className="vt-create-input"
                type="url"
                inputMode="url"
                autoCapitalize="off"
                autoCorrect="off"
                autoComplete="off"
                spellCheck={false}
                maxLength={LINK_MAX}
                value={value}
                onChange={(e) => setLinks(links.map((l, j) => (j === i ? e.target.value : l)))}
              />
            </FieldControl>
          </Field>
        ))}
        {links.length < MAX_LINKS ? (
          <Button variant="ghost" onClick={() => setLinks([...links, ''])}>
            {s.addLink}
          </Button>
        ) : null}
        {screen.problem ? (
          <p className="vt-notice vt-notice-error" role="alert">
            {screen.problem === 'no_sources' ? s.noSources : s.readFailed}
          </p>
        ) : null}
        <div className="vt-create-actions">
          <Button variant="outline" onClick={fillMyself}>
            {s.fillMyself}
          </Button>
          <Button disabled={!links.some((l) => l.trim() !== '')} onClick={() => void readLinks()}>
            {screen.problem ? s.changeLinks : s.fillFromLinks}
          </Button>
        </div>
      </div>,
    );
  if (screen.kind === 'reading') return frame(<Progress lines={s.reading} ticked={readingTicks} testId="create-reading" />);
  if (screen.kind === 'building') return frame(<Progress lines={s.building} ticked={buildingTicks} testId="create-building" />);
  if (screen.kind === 'failed')
    return frame(
      <div className="vt-create-card" data-testid="create-failed">
        <p className="vt-notice vt-notice-error" role="alert">
          {s.buildFailed}
        </p>
        <div className="vt-create-actions">
          <Button variant="outline" onClick={() => setScreen({ kind: 'steps' })}>
            {s.backToAnswers}
          </Button>
          <Button onClick={() => void build()}>{s.tryAgain}</Button>
        </div>
      </div>,
    );

  // The block editors of the settings, on the wizard's answers: no schedule yet, so its defaults.
  const editorCtx: EditorContext = { schedule: scheduleSummary(null), fromSchedule: false, methods: methodNames(), experience: null, currencies: [], scheduleOn: false, newId: () => crypto.randomUUID() };
  const heads = [s.identity, s.place, s.approach, s.requests, s.prices, s.publications, s.contact];
  const canGoOn = step !== 0 || answers.name.trim() !== '';
  return frame(
    <div className="vt-create-card" data-testid="create-steps" data-step={step + 1}>
      <p className="vt-create-hint">{s.step(step + 1, STEP_COUNT)}</p>
      <div className="vt-create-progress" aria-hidden="true">
        {heads.map((_, i) => (
          <span key={i} data-done={i <= step ? 'true' : 'false'} />
        ))}
      </div>
      <h1>{heads[step].title}</h1>
      <p className="vt-create-hint">{heads[step].hint}</p>
      {step === 0 ? (
        <IdentityStep
          strings={strings}
          answers={answers}
          photo={photo}
          photoFailed={photoFailed}
          onName={(name) => setAnswers((a) => withName(a, name, slugify))}
          onUsername={(username) => update({ username: username.slice(0, 60), usernameTouched: true })}
          onTagline={(tagline) => updateValues({ tagline })}
          onPhoto={(f) => void choosePhoto(f)}
        />
      ) : null}
      {step === 1 ? <PlaceStep strings={strings} answers={answers} onChange={update} /> : null}
      {step === 2 ? (
        <ApproachStep
          strings={strings}
          locale={locale}
          answers={answers}
          methods={methods}
          onChange={update}
          onSupervision={(supervision) => updateValues({ supervision })}
        />
      ) : null}
      {step === 3 ? <ReqEditor strings={strings} v={answers.values} set={updateValues} ctx={editorCtx} /> : null}
      {step === 4 ? <PricesEditor strings={strings} v={answers.values} set={updateValues} ctx={editorCtx} /> : null}
      {step === 5 ? <BlogEditor strings={strings} v={answers.values} set={updateValues} ctx={editorCtx} /> : null}
      {step === 6 ? <ContactsEditor strings={strings} v={answers.values} set={updateValues} suggested={suggestedSocials(country, locale)} /> : null}
      <div className="vt-create-actions">
        {step > 0 ? (
          <Button variant="outline" onClick={goBack}>
            {s.back}
          </Button>
        ) : null}
        <Button disabled={!canGoOn} onClick={goNext}>
          {step === STEP_COUNT - 1 ? s.create : s.next}
        </Button>
      </div>
    </div>,
  );
}

function Progress({ lines, ticked, testId }: { lines: readonly string[]; ticked: number; testId: string }) {
  return (
    <ul className="vt-create-card vt-create-lines" data-testid={testId}>
      {lines.map((line, i) => (
        <li key={line} data-ticked={i < ticked ? 'true' : 'false'}>
          <span aria-hidden="true">{i < ticked ? '✓' : '·'}</span> {line}
        </li>
      ))}
    </ul>
  );
}

interface StepProps {
  strings: Strings;
  answers: WizardAnswers;
}

function IdentityStep(
  p: StepProps & {
    photo: string | null;
    photoFailed: boolean;
    onName: (v: string) => void;
    onUsername: (v: string) => void;
    onTagline: (v: string) => void;
    onPhoto: (f: File | undefined) => void;
  },
) {
  const s = p.strings.siteDraft;
  const problem = validateUsername(p.answers.username);
  return (
    <div className="vt-create-stack">
      <Field label={s.name}>
        <FieldControl>
          <input className="vt-create-input" maxLength={NAME_MAX} value={p.answers.name} onChange={(e) => p.onName(e.target.value)} />
        </FieldControl>
      </Field>
      <Field
        label={s.address}
        error={problem && p.answers.username !== '' ? p.strings.onboarding.validation[problem] : undefined}
        hint={problem ? undefined : s.addressOk}
      >
        <FieldControl>
          <input className="vt-create-input" autoCapitalize="off" spellCheck={false} value={p.answers.username} onChange={(e) => p.onUsername(e.target.value)} />
        </FieldControl>
      </Field>
      <Field label={s.tagline}>
        <FieldControl>
          <input className="vt-create-input" maxLength={300} value={p.answers.values.tagline} onChange={(e) => p.onTagline(e.target.value)} />
        </FieldControl>
      </Field>
      {p.answers.values.tagline === '' ? (
        <div className="vt-create-chips">
          {s.taglineExamples.map((ex) => (
            <button key={ex} type="button" className="vt-create-chip" onClick={() => p.onTagline(ex)}>
              {ex}
            </button>
          ))}
        </div>
      ) : null}
      <div className="vt-create-photo">
        {p.photo ? <img src={p.photo} alt={s.photo} width={96} height={96} /> : <span className="vt-create-photo-empty" aria-hidden="true" />}
        <label className="vt-button vt-button-outline">
          {s.photoChoose}
          <input className="vt-sr-only" type="file" accept="image/*" onChange={(e) => p.onPhoto(e.target.files?.[0])} />
        </label>
      </div>
      {p.photoFailed ? (
        <p className="vt-notice vt-notice-error" role="alert">
          {s.photoFailed}
        </p>
      ) : null}
    </div>
  );
}

function Toggle({ on, onClick, children }: { on: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className="vt-create-chip" aria-pressed={on} onClick={onClick}>
      {children}
    </button>
  );
}

function PlaceStep({ strings, answers, onChange }: StepProps & { onChange: (p: Partial<WizardAnswers>) => void }) {
  const s = strings.siteDraft;
  const inPerson = answers.formats.includes('inperson');
  const toggle = (f: Format) => onChange({ formats: answers.formats.includes(f) ? answers.formats.filter((x) => x !== f) : [...answers.formats, f] });
  return (
    <div className="vt-create-stack">
      <div className="vt-create-chips">
        <Toggle on={answers.formats.includes('online')} onClick={() => toggle('online')}>
          {s.online}
        </Toggle>
        <Toggle on={inPerson} onClick={() => toggle('inperson')}>
          {s.inPerson}
        </Toggle>
      </div>
      {inPerson ? (
        <>
          <Field label={s.city}>
            <FieldControl>
              <input className="vt-create-input" maxLength={200} value={answers.city} onChange={(e) => onChange({ city: e.target.value })} />
            </FieldControl>
          </Field>
          <Field label={s.office}>
            <FieldControl>
              <input className="vt-create-input" maxLength={300} value={answers.address} onChange={(e) => onChange({ address: e.target.value })} />
            </FieldControl>
          </Field>
        </>
      ) : null}
      <Field label={s.languages} hint={s.languagesHint}>
        <FieldControl>
          <input className="vt-create-input" maxLength={400} value={answers.languagesText} onChange={(e) => onChange({ languagesText: e.target.value })} />
        </FieldControl>
      </Field>
      <div className="vt-create-chips">
        {languageChips(answers.languagesText, LANGUAGE_NAMES).map((name) => (
          <button key={name} type="button" className="vt-create-chip" onClick={() => onChange({ languagesText: addLanguage(answers.languagesText, name).slice(0, 400) })}>
            + {name}
          </button>
        ))}
      </div>
    </div>
  );
}

function ApproachStep(
  p: StepProps & {
    locale: Locale;
    methods: Method[];
    onChange: (patch: Partial<WizardAnswers>) => void;
    onSupervision: (v: WizardAnswers['values']['supervision']) => void;
  },
) {
  const s = p.strings.siteDraft;
  const ids = p.answers.methodSlugs.map((slug) => p.methods.find((m) => m.slug === slug)?.id).filter((x): x is string => !!x);
  return (
    <div className="vt-create-stack">
      <Field label={s.years}>
        <FieldControl>
          <select
            className="vt-create-input"
            value={p.answers.yearsBucket ?? ''}
            onChange={(e) => p.onChange({ yearsBucket: e.target.value === '' ? null : Number(e.target.value) })}
          >
            <option value="">—</option>
            {p.strings.options.yearsOfPractice.map((label, i) => (
              <option key={label} value={i}>
                {label}
              </option>
            ))}
          </select>
        </FieldControl>
      </Field>
      <div className="vt-field">
        <span>{s.methods}</span>
        <MethodsPicker
          methods={p.methods}
          selected={ids}
          minimum={0}
          locale={p.locale}
          groupSessions={false}
          strings={p.strings}
          texts={p.strings.options.methodsPicker}
          onChange={(next) =>
            p.onChange({
              methodSlugs: next
                .map((id) => p.methods.find((m) => m.id === id)?.slug)
                .filter((x): x is string => !!x && x.length <= 80)
                .slice(0, 12),
            })
          }
        />
      </div>
      <Field label={s.supervision}>
        <FieldControl>
          <select className="vt-create-input" value={p.answers.values.supervision} onChange={(e) => p.onSupervision(e.target.value as WizardAnswers['values']['supervision'])}>
            <option value="">{s.supervisionNone}</option>
            <option value="individual">{s.supervisionIndividual}</option>
            <option value="group">{s.supervisionGroup}</option>
          </select>
        </FieldControl>
      </Field>
    </div>
  );
}


