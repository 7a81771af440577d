// The editors of the website's content blocks. Each edits the content object through `set` (a patch);
// the settings' Content tab and the creation wizard both use them.
import { Pencil, Plus, Sparkles, Trash2 } from 'lucide-react';
import { type ClipboardEvent, type ReactNode, useEffect, useRef, useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { Field, FieldControl } from '@/ui/Field';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { Switch } from '@/ui/Switch';
import { suggestApproach } from '../lib/approach';
import type { BlockId } from '../lib/blocks';
import { classifySource } from '../lib/blog';
import { educationHours, effectiveBookMode, nextServiceTitle } from '../lib/content';
import type { Education, Project, Review, ReviewKind, Service, SiteContent } from '../lib/document';
import { type ScheduleSummary, digitsOnly, moveItem } from '../lib/editing';
import { showPlaceholders, storePlaceholders } from '../lib/faq';
import { safeHref } from '../lib/links';
import { MAX_PROCESS_STEPS, type ProcessStep, automaticSteps } from '../lib/process';
import { PHOTO_LIST_MAX } from '../lib/photoList';
import type { PhotoStore } from '../lib/photoStore';
import { screenshotProblem } from '../lib/screenshot';
import { type ColleagueContext, ColleaguesEditor } from './ColleaguesEditor';
import { PhotoList } from './PhotoList';
import { ScreenshotEditor } from './ScreenshotEditor';
import { ServiceFields } from './ServiceFields';
import { ItemTools, TextField } from './editorFields';

export interface EditorContext extends ColleagueContext {
  schedule: ScheduleSummary;
  /** The schedule figures are the therapist's own (not defaults before an account exists). */
  fromSchedule: boolean;
  /** Names of the therapist's methods. */
  methods: string[];
  /** Slugs of the therapist's methods, in the order of `methods`. */
  methodSlugs?: string[];
  /** The experience line from the profile; null when not set. */
  experience: string | null;
  /** Currency symbols the schedule offers, the first the default; none gives a free text field. */
  currencies: string[];
  scheduleOn: boolean;
  newId: () => string;
  onOpenAccount?: () => void;
  onOpenSchedule?: () => void;
  onOpenCurrencies?: () => void;
  /** Stores a review screenshot and gives its path; null when it failed. */
  uploadScreenshot?: (file: File) => Promise<string | null>;
  /** Reads a stored review screenshot back for editing; null when it cannot be had. */
  readScreenshot?: (path: string) => Promise<File | null>;
}

export interface EditorProps {
  strings: Strings;
  v: SiteContent;
  set: (patch: Partial<SiteContent>) => void;
  ctx: EditorContext;
}

type C = Strings['site']['content'];


/** Edits item `i` of a list field with a patch. */
function patchAt<T>(list: readonly T[], i: number, patch: Partial<T>): T[] {
  return list.map((x, j) => (j === i ? { ...x, ...patch } : x));
}

export function AboutEditor({ strings, v, set, ctx }: EditorProps) {
  const c = strings.site.content;
  return (
    <div className="vt-create-stack">
      <TextField label={c.about.text} value={v.about} max={5000} rows={6} onChange={(about) => set({ about })} testId="site-about-text" />
      <div className="vt-site-readonly">
        <span className="vt-site-label">{c.about.experience}</span>
        <span>{ctx.experience ?? c.notSet}</span>
        {ctx.onOpenAccount ? (
          <Button size="small" variant="ghost" onClick={ctx.onOpenAccount}>
            {c.about.editInAccount}
          </Button>
        ) : null}
      </div>
    </div>
  );
}

const CLIENT_GROUPS = ['adults', 'couples', 'families', 'groups', 'teens', 'children', 'elders'] as const;

/** Requests typed so far, as comparable words. */
const requestWords = (text: string) => new Set(text.split(',').map((x) => x.trim().toLowerCase()).filter(Boolean));

export function ReqEditor({ strings, v, set }: EditorProps) {
  const c = strings.site.content.req;
  const have = requestWords(v.requests);
  const chips = c.suggestions.filter((x) => !have.has(x.toLowerCase()));
  const append = (chip: string) => {
    const base = v.requests.trim().replace(/,\s*$/, '');
    set({ requests: (base ? `${base}, ${chip}` : chip).slice(0, 1000) });
  };
  return (
    <div className="vt-create-stack">
      <TextField label={c.requests} value={v.requests} max={1000} rows={3} onChange={(requests) => set({ requests })} testId="site-req-text" />
      <div className="vt-create-chips">
        {chips.map((chip) => (
          <button key={chip} type="button" className="vt-chip" onClick={() => append(chip)} data-testid="site-req-chip">
            + {chip}
          </button>
        ))}
      </div>
      <span className="vt-site-label">{c.groups}</span>
      <div className="vt-create-chips">
        {CLIENT_GROUPS.map((g) => (
          <button
            key={g}
            type="button"
            className="vt-chip"
            aria-pressed={v.clients.includes(g)}
            onClick={() => set({ clients: v.clients.includes(g) ? v.clients.filter((x) => x !== g) : [...v.clients, g] })}
          >
            {c.groupNames[g]}
          </button>
        ))}
      </div>
      <TextField label={c.notwith} value={v.notwith} max={500} rows={2} onChange={(notwith) => set({ notwith })} />
    </div>
  );
}

export function ApproachEditor({ strings, v, set, ctx }: EditorProps) {
  const c = strings.site.content.approach;
  const s = strings.site.content.approachSuggestion;
  const suggestion = ctx.methods.length > 0 ? suggestApproach(ctx.methodSlugs ?? [], s.explanations) : '';
  return (
    <div className="vt-create-stack">
      <span className="vt-site-label">{c.methods}</span>
      <div className="vt-create-chips">
        {ctx.methods.length > 0
          ? ctx.methods.map((m) => (
              <span key={m} className="vt-chip" data-readonly="true">
                {m}
              </span>
            ))
          : strings.site.content.notSet}
      </div>
      <TextField label={c.explanation} value={v.approachText} max={5000} rows={6} onChange={(approachText) => set({ approachText })} testId="site-approach-text" />
      {v.approachText.trim() === '' && suggestion !== '' ? (
        <div className="vt-site-suggestion">
          <span className="vt-site-note">{s.hint}</span>
          <Button size="small" variant="outline" onClick={() => set({ approachText: suggestion })} data-testid="site-approach-suggest">
            <Sparkles size={14} aria-hidden="true" /> {s.label}
          </Button>
        </div>
      ) : null}
    </div>
  );
}

export function PricesEditor({ strings, v, set, ctx }: EditorProps) {
  const c = strings.site.content.prices;
  const templates = strings.siteDraft.serviceTemplates;
  const currency = v.currency || ctx.currencies[0] || '';
  const edit = (i: number, patch: Partial<Service>) => set({ services: patchAt(v.services, i, patch) });
  const add = () => set({ services: [...v.services, { title: nextServiceTitle(templates, v.services, c.newService), formats: ['online'], dur: '', price: '', pkgN: '', pkgOff: '', hidden: false }] });
  const currencies = [...new Set([currency, ...ctx.currencies].filter(Boolean))];
  return (
    <div className="vt-create-stack">
      {ctx.fromSchedule ? <span className="vt-site-label">{c.defaultLength(ctx.schedule.sessionMin)}</span> : null}
      {v.services.map((s, i) => (
          <div key={i} className="vt-create-box" data-testid="site-service" data-hidden={s.hidden || undefined}>
            <ServiceFields strings={strings} s={s} currency={currency} priceOnRequest={v.priceOnRequest} defaultMin={ctx.fromSchedule ? ctx.schedule.sessionMin : undefined} edit={(patch) => edit(i, patch)} />
            <ItemTools
              c={strings.site.content}
              index={i}
              count={v.services.length}
              hidden={s.hidden}
              onMove={(to) => set({ services: moveItem(v.services, i, to) })}
              onHide={(hidden) => edit(i, { hidden })}
              onRemove={() => set({ services: v.services.filter((_, j) => j !== i) })}
            />
          </div>
      ))}
      {v.services.length < 20 ? (
        <Button variant="ghost" onClick={add} data-testid="site-add-service">
          <Plus size={14} aria-hidden="true" /> {c.addService}
        </Button>
      ) : null}
      <div className="vt-create-row">
        <Field label={c.currency}>
          <FieldControl>
            {ctx.currencies.length > 0 ? (
              <select className="vt-create-input" value={currency} onChange={(e) => set({ currency: e.target.value })}>
                {currencies.map((x) => (
                  <option key={x} value={x}>
                    {x}
                  </option>
                ))}
              </select>
            ) : (
              <input className="vt-create-input" maxLength={8} value={v.currency} onChange={(e) => set({ currency: e.target.value.slice(0, 8) })} />
            )}
          </FieldControl>
        </Field>
        {ctx.onOpenCurrencies ? (
          <Button size="small" variant="ghost" onClick={ctx.onOpenCurrencies}>
            {c.addMore}
          </Button>
        ) : null}
        <label className="vt-create-check">
          <Switch checked={v.priceOnRequest} onCheckedChange={(priceOnRequest) => set({ priceOnRequest })} aria-label={c.priceOnRequest} /> {c.priceOnRequest}
        </label>
      </div>
    </div>
  );
}

const EDU_TYPES = ['higher', 'retraining', 'course', 'certificate', 'other'] as const;

export function EduEditor({ strings, v, set, ctx }: EditorProps) {
  const c = strings.site.content.edu;
  const edit = (i: number, patch: Partial<Education>) => set({ edu: patchAt(v.edu, i, patch) });
  const add = () => set({ edu: [...v.edu, { id: ctx.newId(), type: 'higher', title: '', org: '', orgUrl: '', year: '', hours: '', scan: '', hidden: false }] });
  const hours = educationHours(v);
  return (
    <div className="vt-create-stack">
      {v.edu.map((e, i) => (
        <div key={e.id || i} className="vt-create-box" data-testid="site-edu">
          <Field label={c.type}>
            <FieldControl>
              <select className="vt-create-input" value={e.type} onChange={(x) => edit(i, { type: x.target.value })}>
                {EDU_TYPES.map((t) => (
                  <option key={t} value={t}>
                    {c.types[t]}
                  </option>
                ))}
              </select>
            </FieldControl>
          </Field>
          <TextField label={c.program} value={e.title} max={200} onChange={(title) => edit(i, { title })} />
          <TextField label={c.institution} value={e.org} max={200} onChange={(org) => edit(i, { org })} />
          <div className="vt-create-row">
            <TextField label={c.year} value={e.year} max={4} inputMode="numeric" onChange={(year) => edit(i, { year: digitsOnly(year) })} />
            <TextField label={c.hours} value={e.hours} max={8} inputMode="numeric" onChange={(h) => edit(i, { hours: digitsOnly(h) })} />
          </div>
          <TextField label={c.link} value={e.orgUrl} max={500} onChange={(orgUrl) => edit(i, { orgUrl })} />
          {ctx.photos ? <PhotoList strings={strings} label={strings.site.content.photos.scan} paths={e.scan ? [e.scan] : []} max={1} store={ctx.photos} onChange={(p) => edit(i, { scan: p[0] ?? '' })} testId="site-edu-scan" /> : null}
          <ItemTools
            c={strings.site.content}
            index={i}
            count={v.edu.length}
            hidden={e.hidden}
            onMove={(to) => set({ edu: moveItem(v.edu, i, to) })}
            onHide={(hidden) => edit(i, { hidden })}
            onRemove={() => set({ edu: v.edu.filter((_, j) => j !== i) })}
          />
        </div>
      ))}
      {v.edu.length < 30 ? (
        <Button variant="ghost" onClick={add} data-testid="site-add-edu">
          <Plus size={14} aria-hidden="true" /> {c.add}
        </Button>
      ) : null}
      {hours > 0 ? (
        <span className="vt-site-label" data-testid="site-edu-hours">
          {c.totalHours(hours)}
        </span>
      ) : null}
      <TextField label={c.therapyFrom} value={v.therapyFrom} max={4} inputMode="numeric" onChange={(x) => set({ therapyFrom: digitsOnly(x) })} />
      <Field label={c.supervision}>
        <FieldControl>
          <select className="vt-create-input" value={v.supervision} onChange={(x) => set({ supervision: x.target.value as SiteContent['supervision'] })}>
            <option value="">{c.supervisionNone}</option>
            <option value="individual">{c.supervisionIndividual}</option>
            <option value="group">{c.supervisionGroup}</option>
          </select>
        </FieldControl>
      </Field>
      <TextField label={c.assoc} value={v.assoc} max={300} onChange={(assoc) => set({ assoc })} />
    </div>
  );
}

/** An automatic step in the locale's words. */
export function stepText(c: C['process'], step: ProcessStep): string {
  const hours = (n: number) => c.hours(n);
  switch (step.key) {
    case 'stepWrite':
      return step.replyHours === null ? c.stepWrite(step.channel) : c.stepWriteReply(step.channel, hours(step.replyHours));
    case 'stepBook':
      return step.replyHours === null ? c.stepBook : c.stepBookReply(hours(step.replyHours));
    case 'stepCancel':
      return c.stepCancel(hours(step.cancelHours));
    case 'stepCancelMoveAnytime':
      return c.stepCancelMoveAnytime(hours(step.cancelHours));
    case 'stepCancelSplit':
      return c.stepCancelSplit(hours(step.cancelHours), hours(step.rescheduleHours));
    default:
      return c[step.key];
  }
}

export function ProcessEditor({ strings, v, set, ctx }: EditorProps) {
  const c = strings.site.content.process;
  const automatic = v.processSteps.length === 0;
  const auto = automaticSteps({ mode: effectiveBookMode(v), onlineBooking: ctx.schedule.onlineBooking, replyHours: ctx.schedule.replyHours, cancelHours: ctx.schedule.cancelHours, rescheduleHours: ctx.schedule.rescheduleHours }).map((s) =>
    stepText(c, s),
  );
  // Editing any step turns the shown list (automatic or not) into the stored one.
  const steps = automatic ? auto : v.processSteps;
  const store = (next: string[]) => set({ processSteps: next.slice(0, MAX_PROCESS_STEPS) });
  return (
    <div className="vt-create-stack">
      <p className="vt-site-note" data-testid="site-process-state">
        {automatic ? c.automatic : c.custom}
      </p>
      {steps.map((step, i) => (
        <div key={i} className="vt-site-step">
          <span className="vt-site-step-n">{i + 1}</span>
          <textarea className="vt-create-input" rows={2} maxLength={300} value={step} aria-label={`${i + 1}`} onChange={(e) => store(steps.map((x, j) => (j === i ? e.target.value.slice(0, 300) : x)))} data-testid="site-process-step" />
          <ItemTools c={strings.site.content} index={i} count={steps.length} onMove={(to) => store(moveItem(steps, i, to))} onRemove={() => store(steps.filter((_, j) => j !== i))} />
        </div>
      ))}
      <div className="vt-site-actions">
        {steps.length < MAX_PROCESS_STEPS ? (
          <Button size="small" variant="ghost" onClick={() => store([...steps, ''])}>
            <Plus size={14} aria-hidden="true" /> {c.add}
          </Button>
        ) : null}
        {automatic ? null : (
          <Button size="small" variant="ghost" onClick={() => set({ processSteps: [] })} data-testid="site-process-restore">
            {c.restore}
          </Button>
        )}
        {automatic && ctx.scheduleOn && ctx.onOpenSchedule ? (
          <Button size="small" variant="ghost" onClick={ctx.onOpenSchedule}>
            {c.openSchedule}
          </Button>
        ) : null}
      </div>
      <p className="vt-site-note">{c.closing}</p>
    </div>
  );
}

export function FaqEditor({ strings, v, set, ctx }: EditorProps) {
  const c = strings.site.content.faq;
  const values = { duration: c.minutes(ctx.schedule.sessionMin), cancel: strings.site.content.process.hours(ctx.schedule.cancelHours) };
  const edit = (i: number, patch: Partial<SiteContent['faq'][number]>) => set({ faq: patchAt(v.faq, i, patch) });
  return (
    <div className="vt-create-stack">
      {v.faq.map((f, i) => (
        <div key={i} className="vt-create-box" data-testid="site-faq">
          <TextField label={c.question} value={f.q} max={300} onChange={(q) => edit(i, { q })} />
          <TextField label={c.answer} value={showPlaceholders(f.a, values)} max={2000} rows={3} onChange={(a) => edit(i, { a: storePlaceholders(a, values) })} testId="site-faq-answer" />
          <ItemTools c={strings.site.content} index={i} count={v.faq.length} hidden={!f.on} onMove={(to) => set({ faq: moveItem(v.faq, i, to) })} onHide={(hidden) => edit(i, { on: !hidden })} onRemove={() => set({ faq: v.faq.filter((_, j) => j !== i) })} />
        </div>
      ))}
      {v.faq.length < 30 ? (
        <Button variant="ghost" onClick={() => set({ faq: [...v.faq, { q: '', a: '', on: true }] })}>
          <Plus size={14} aria-hidden="true" /> {c.add}
        </Button>
      ) : null}
    </div>
  );
}

export function BlogEditor({ strings, v, set }: EditorProps) {
  const c = strings.site.content.blog;
  const feeds = v.feeds.length > 0 ? v.feeds : [''];
  return (
    <div className="vt-create-stack">
      {feeds.map((f, i) => {
        const kind = classifySource(f);
        return (
          <div key={i} className="vt-site-feed">
            <TextField label={c.source} value={f} max={500} onChange={(x) => set({ feeds: feeds.map((y, j) => (j === i ? x : y)) })} hint={kind === 'empty' ? undefined : <span data-kind={kind}>{c.kinds[kind]}</span>} testId="site-feed" />
            {feeds.length > 1 ? (
              <Button size="small" variant="ghost" aria-label={strings.site.content.remove} onClick={() => set({ feeds: feeds.filter((_, j) => j !== i) })}>
                <Trash2 size={14} aria-hidden="true" />
              </Button>
            ) : null}
          </div>
        );
      })}
      {feeds.length < 5 ? (
        <Button variant="ghost" onClick={() => set({ feeds: [...feeds, ''] })}>
          <Plus size={14} aria-hidden="true" /> {c.add}
        </Button>
      ) : null}
    </div>
  );
}

const PROJECT_KINDS = ['book', 'course', 'podcast', 'community', 'app', 'other'] as const;

export function ProjectsEditor({ strings, v, set, ctx }: EditorProps) {
  const c = strings.site.content.projects;
  const edit = (i: number, patch: Partial<Project>) => set({ projects: patchAt(v.projects, i, patch) });
  return (
    <div className="vt-create-stack">
      {v.projects.map((p, i) => (
        <div key={i} className="vt-create-box" data-testid="site-project">
          <Field label={c.kind}>
            <FieldControl>
              <select className="vt-create-input" value={p.kind} onChange={(e) => edit(i, { kind: e.target.value as Project['kind'] })}>
                {PROJECT_KINDS.map((k) => (
                  <option key={k} value={k}>
                    {c.kinds[k]}
                  </option>
                ))}
              </select>
            </FieldControl>
          </Field>
          <TextField label={c.title} value={p.title} max={120} onChange={(title) => edit(i, { title })} />
          <TextField label={c.desc} value={p.desc} max={300} rows={2} onChange={(desc) => edit(i, { desc })} />
          <LinkField c={strings.site.content} label={c.link} value={p.url} onChange={(url) => edit(i, { url })} />
          <div className="vt-create-row">
            {p.free ? null : <TextField label={c.price} value={p.price} max={24} onChange={(price) => edit(i, { price })} />}
            <label className="vt-create-check">
              <Switch checked={p.free} onCheckedChange={(free) => edit(i, { free })} aria-label={c.free} /> {c.free}
            </label>
          </div>
          <TextField label={c.cta} value={p.cta} max={40} onChange={(cta) => edit(i, { cta })} />
          {ctx.photos ? <PhotoList strings={strings} label={strings.site.content.photos.cover} paths={p.image ? [p.image] : []} max={1} store={ctx.photos} onChange={(x) => edit(i, { image: x[0] ?? '' })} testId="site-project-cover" /> : null}
          <ItemTools c={strings.site.content} index={i} count={v.projects.length} onMove={(to) => set({ projects: moveItem(v.projects, i, to) })} onRemove={() => set({ projects: v.projects.filter((_, j) => j !== i) })} />
        </div>
      ))}
      {v.projects.length < 12 ? (
        <Button variant="ghost" onClick={() => set({ projects: [...v.projects, { kind: 'other', title: '', desc: '', url: '', price: '', free: false, cta: '', image: '' }] })}>
          <Plus size={14} aria-hidden="true" /> {c.add}
        </Button>
      ) : null}
    </div>
  );
}

/** A link typed by the therapist that the site will open: anything but http(s) is flagged. */
function LinkField(p: { c: C; label: string; value: string; onChange: (value: string) => void; testId?: string }) {
  const bad = p.value.trim() !== '' && safeHref(p.value) === null;
  return <TextField label={p.label} value={p.value} max={500} onChange={p.onChange} error={bad ? p.c.unsafeLink : undefined} testId={p.testId} />;
}

/** A stored photo shown small from its signed address; nothing while there is none. */
function StoredImage({ store, path, alt }: { store: PhotoStore; path: string; alt: string }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    void store
      .url(path)
      .catch(() => null)
      .then((u) => {
        if (live) setUrl(u);
      });
    return () => {
      live = false;
    };
  }, [store, path]);
  return url ? <img className="vt-site-shot-thumb" src={url} alt={alt} data-testid="site-review-shot" /> : null;
}

const REVIEW_KINDS: readonly ReviewKind[] = ['text', 'image', 'video', 'post'];
const REVIEW_STYLES = ['simple', 'notes', 'stack', 'mosaic', 'chat'] as const;

export function ReviewsEditor({ strings, v, set, ctx, settings }: EditorProps & { settings?: ReactNode }) {
  const c = strings.site.content.reviews;
  const [problem, setProblem] = useState<string | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const edit = (i: number, patch: Partial<Review>) => set({ reviews: patchAt(v.reviews, i, patch) });
  const add = (kind: ReviewKind, image = '') => set({ reviews: [...v.reviews, { id: ctx.newId(), kind, text: '', by: '', avatar: '', link: '', image, url: '', source: '', hidden: false }] });
  // A new screenshot opens in the editor first, so names and numbers can be hidden before it is
  // stored; a stored one opens again from its review, and "Done" replaces that review's image.
  const [editing, setEditing] = useState<{ file: File; reviewId: string | null } | null>(null);
  const chooseScreenshot = (file: File | undefined) => {
    if (!file) return;
    const why = screenshotProblem(file);
    if (why) return setProblem(why === 'heic' ? c.heic : why === 'too_large' ? c.tooLarge : c.wrongType);
    setProblem(null);
    setEditing({ file, reviewId: null });
  };
  const [reopening, setReopening] = useState<string | null>(null);
  const reopen = async (review: Review) => {
    if (!ctx.readScreenshot || !review.image) return;
    setReopening(review.id);
    const file = await ctx.readScreenshot(review.image).catch(() => null);
    setReopening(null);
    if (!file) return setProblem(c.cannotOpen);
    setProblem(null);
    setEditing({ file, reviewId: review.id });
  };
  const storeScreenshot = async (file: File) => {
    const path = ctx.uploadScreenshot ? await ctx.uploadScreenshot(file) : null;
    const target = editing?.reviewId ?? null;
    setEditing(null);
    if (path === null) return setProblem(strings.site.editor.saveFailed);
    if (target === null) return add('image', path);
    // Found by id: the list may have been reordered while the editor was open.
    const i = v.reviews.findIndex((r) => r.id === target);
    if (i >= 0) edit(i, { image: path });
  };
  const pasted = (e: ClipboardEvent<HTMLDivElement>) => {
    const file = [...e.clipboardData.files].find((f) => f.type.startsWith('image/'));
    if (!file || !ctx.uploadScreenshot || v.reviews.length >= 30) return;
    e.preventDefault();
    chooseScreenshot(file);
  };
  return (
    <div className="vt-create-stack" onPaste={pasted}>
      {editing ? <ScreenshotEditor strings={strings} file={editing.file} onDone={storeScreenshot} onCancel={() => setEditing(null)} /> : null}
      {settings}
      <div className="vt-site-card">
        <h3 className="vt-site-card-title">{c.looksTitle}</h3>
        <SegmentedControl value={v.reviewsStyle} label={c.looksTitle} options={REVIEW_STYLES.map((s) => ({ value: s, label: c.styles[s] }))} onChange={(reviewsStyle) => set({ reviewsStyle })} />
        <label className="vt-create-check">
          <Switch checked={v.reviewsShowDates} onCheckedChange={(reviewsShowDates) => set({ reviewsShowDates })} aria-label={c.showDates} /> {c.showDates}
        </label>
      </div>
      {v.reviews.map((r, i) => (
        <div key={r.id} className="vt-create-box" data-testid="site-review" data-kind={r.kind}>
          <span className="vt-site-label">{c.kinds[r.kind]}</span>
          {r.kind === 'image' && r.image ? (
            <div className="vt-site-shot-row">
              {ctx.photos ? <StoredImage store={ctx.photos} path={r.image} alt={c.kinds.image} /> : null}
              {ctx.readScreenshot && ctx.uploadScreenshot ? (
                <Button size="small" variant="outline" disabled={reopening !== null} onClick={() => void reopen(r)} data-testid="site-review-edit-shot">
                  <Pencil size={14} aria-hidden="true" /> {c.editTitle}
                </Button>
              ) : null}
            </div>
          ) : null}
          {r.kind === 'text' ? <TextField label={c.text} value={r.text} max={2000} rows={3} onChange={(text) => edit(i, { text })} /> : null}
          {r.kind === 'text' || r.kind === 'post' ? <TextField label={c.author} value={r.by} max={80} onChange={(by) => edit(i, { by })} /> : null}
          {r.kind === 'text' ? <LinkField c={strings.site.content} label={c.link} value={r.link} onChange={(link) => edit(i, { link })} /> : null}
          {r.kind === 'video' || r.kind === 'post' ? (
            <LinkField c={strings.site.content} label={r.kind === 'video' ? c.videoLink : c.postLink} value={r.url} onChange={(url) => edit(i, { url })} />
          ) : null}
          {r.kind === 'video' ? <TextField label={c.caption} value={r.text} max={2000} onChange={(text) => edit(i, { text })} /> : null}
          {r.kind === 'post' ? <TextField label={c.excerpt} value={r.text} max={2000} rows={2} onChange={(text) => edit(i, { text })} /> : null}
          {r.kind === 'text' ? (
            <Field label={c.month}>
              <FieldControl>
                <input type="month" className="vt-create-input" value={r.date ?? ''} onChange={(e) => edit(i, { date: e.target.value || undefined })} />
              </FieldControl>
            </Field>
          ) : null}
          <ItemTools c={strings.site.content} index={i} count={v.reviews.length} hidden={r.hidden} onMove={(to) => set({ reviews: moveItem(v.reviews, i, to) })} onHide={(hidden) => edit(i, { hidden })} onRemove={() => set({ reviews: v.reviews.filter((_, j) => j !== i) })} />
        </div>
      ))}
      {v.reviews.length < 30 ? (
        <div className="vt-site-actions" aria-label={c.add}>
          {REVIEW_KINDS.map((k) =>
            k === 'image' && !ctx.uploadScreenshot ? null : (
              <Button key={k} size="small" variant="outline" onClick={() => (k === 'image' ? fileInput.current?.click() : add(k))} data-testid={`site-add-review-${k}`}>
                <Plus size={14} aria-hidden="true" /> {c.kinds[k]}
              </Button>
            ),
          )}
          <input ref={fileInput} type="file" hidden accept="image/png,image/jpeg,image/webp,image/heic,image/heif,.heic,.heif" data-testid="site-screenshot-input" onChange={(e) => {
              chooseScreenshot(e.target.files?.[0]);
              e.target.value = '';
            }} />
        </div>
      ) : null}
      {problem ? (
        <p className="vt-field-error" role="alert" data-testid="site-screenshot-problem">
          {problem}
        </p>
      ) : null}
    </div>
  );
}

/** The editor of one block; `reviewSettings` is the client-feedback settings element shown atop the reviews. */
export function BlockEditor(props: EditorProps & { id: BlockId; reviewSettings?: ReactNode }) {
  const { strings, v, set } = props;
  const c = strings.site.content;
  switch (props.id) {
    case 'about':
      return <AboutEditor {...props} />;
    case 'req':
      return <ReqEditor {...props} />;
    case 'approach':
      return <ApproachEditor {...props} />;
    case 'prices':
      return <PricesEditor {...props} />;
    case 'edu':
      return <EduEditor {...props} />;
    case 'process':
      return <ProcessEditor {...props} />;
    case 'faq':
      return <FaqEditor {...props} />;
    case 'blog':
      return <BlogEditor {...props} />;
    case 'projects':
      return <ProjectsEditor {...props} />;
    case 'reviews':
      return <ReviewsEditor {...props} settings={props.reviewSettings} />;
    case 'colleagues':
      return <ColleaguesEditor {...props} />;
    case 'video':
      return <LinkField c={c} label={c.video.link} value={v.video} onChange={(video) => set({ video })} />;
    case 'personal':
      return (
        <div className="vt-create-stack">
          <TextField label={c.personal.text} value={v.personal} max={5000} rows={6} onChange={(personal) => set({ personal })} />
          {props.ctx.photos ? <PhotoList strings={strings} label={c.photos.personal} paths={v.personalPhotos} max={PHOTO_LIST_MAX} store={props.ctx.photos} onChange={(personalPhotos) => set({ personalPhotos })} testId="site-personal-photos" /> : null}
        </div>
      );
    case 'office':
      return (
        <div className="vt-create-stack">
          <TextField label={c.office.address} value={v.address} max={300} onChange={(address) => set({ address })} testId="site-office-address" />
          {props.ctx.photos ? <PhotoList strings={strings} label={c.photos.office} paths={v.officePhotos} max={PHOTO_LIST_MAX} store={props.ctx.photos} onChange={(officePhotos) => set({ officePhotos })} testId="site-office-photos" /> : null}
        </div>
      );
    case 'groups':
      return <TextField label={c.blocks.groups.title} value={v.groups} max={2000} rows={4} onChange={(groups) => set({ groups })} />;
    case 'crisis':
      return <p className="vt-site-note">{c.crisis.note}</p>;
  }
}
