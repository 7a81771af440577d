// The colleagues block: cards of recommended therapists. A link to a site on the product's host is
// looked up 700 ms after typing and fills the card from that site; a colleague without one can be
// invited with a draft site built from their pages. A card filled in by hand takes a photo, up to five
// methods and one service.
import { Plus, Trash2, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/ui/Select';
import type { ColleagueLookup } from '../api/colleagues';
import { type ColleagueDraft, INVITE_LINKS_MAX, INVITE_MESSAGE_MAX, telegramShareUrl, whatsappShareUrl } from '../lib/colleagues';
import type { Colleague, Service, SiteContent } from '../lib/document';
import { draftAddress } from '../lib/draft';
import { moveItem } from '../lib/editing';
import { checkLink, colleagueUsername, safeHref } from '../lib/links';
import type { PhotoStore } from '../lib/photoStore';
import { PhotoList } from './PhotoList';
import { ServiceFields } from './ServiceFields';
import { ItemTools, TextField, useFocusLater } from './editorFields';

export const LOOKUP_DELAY_MS = 700;
export const COLLEAGUE_METHODS_MAX = 5;

export interface MethodChoice {
  slug: string;
  name: string;
}

export interface ColleagueContext {
  newId: () => string;
  /** A colleague's site on the product's host by username (answers cached). */
  lookupColleague?: (username: string) => Promise<ColleagueLookup>;
  /** Builds a draft site for a colleague from links to their pages. */
  buildColleagueDraft?: (links: string[]) => Promise<ColleagueDraft>;
  /** The therapist's own site address without scheme, and the host of draft addresses, for the invitation. */
  ownSite?: string;
  draftHost?: string;
  /** Every method a colleague may practise, in the catalogue's order. */
  methodChoices?: MethodChoice[];
  /** Stores and shows photos; without it a card takes no photo. */
  photos?: PhotoStore;
  /** Currency symbols the schedule offers, the first the default. */
  currencies?: string[];
}

interface ColleaguesProps {
  strings: Strings;
  v: SiteContent;
  set: (patch: Partial<SiteContent>) => void;
  ctx: ColleagueContext;
}

type Lookup = { kind: 'idle' } | { kind: 'checking' } | { kind: 'found' } | { kind: 'missing' };

const firstName = (name: string) => name.trim().split(/\s+/u)[0] ?? '';

function Invitation({ strings, ctx, link, name }: { strings: Strings; ctx: ColleagueContext; link: string; name: string }) {
  const c = strings.site.content.colleagues;
  const [links, setLinks] = useState<string[]>(() => [link.trim()]);
  const [state, setState] = useState<{ kind: 'editing' } | { kind: 'building' } | { kind: 'done'; result: ColleagueDraft }>({ kind: 'editing' });
  const [message, setMessage] = useState('');
  const [copied, setCopied] = useState(false);
  // Links as the service takes them: http(s) as typed, a link without a scheme as https.
  const usable = links.map((l) => safeHref(l) ?? checkLink(l)).filter((l): l is string => l !== null);
  const build = async () => {
    if (!ctx.buildColleagueDraft || usable.length === 0) return;
    setState({ kind: 'building' });
    const result = await ctx.buildColleagueDraft(usable);
    if (result.ok) {
      const first = firstName(result.name || name);
      const draft = draftAddress(ctx.draftHost ?? '', result.token);
      // Without a username the therapist has no site address to name yet.
      setMessage((ctx.ownSite ? c.inviteMessage(first, ctx.ownSite, draft) : c.inviteMessageNoSite(first, draft)).slice(0, INVITE_MESSAGE_MAX));
    }
    setState({ kind: 'done', result });
  };
  const result = state.kind === 'done' ? state.result : null;
  if (result?.ok) {
    const draft = draftAddress(ctx.draftHost ?? '', result.token);
    return (
      <div className="vt-site-card" data-testid="site-invite-ready">
        {result.name ? <strong>{result.name}</strong> : null}
        <p className="vt-site-note">
          {c.ready} ·{' '}
          <a href={draft} target="_blank" rel="noreferrer noopener">
            {c.openDraft}
          </a>{' '}
          · {c.lasts}
        </p>
        <TextField label={c.message} value={message} max={INVITE_MESSAGE_MAX} rows={5} onChange={setMessage} testId="site-invite-message" />
        <div className="vt-site-actions">
          <Button asChild size="small" variant="outline">
            <a href={telegramShareUrl(message, draft)} target="_blank" rel="noreferrer noopener" data-testid="site-invite-telegram">
              {c.sendTelegram}
            </a>
          </Button>
          <Button asChild size="small" variant="outline">
            <a href={whatsappShareUrl(message)} target="_blank" rel="noreferrer noopener" data-testid="site-invite-whatsapp">
              {c.sendWhatsApp}
            </a>
          </Button>
          <Button
            size="small"
            variant="ghost"
            onClick={() => {
              void navigator.clipboard.writeText(message).then(() => setCopied(true));
            }}
          >
            {copied ? c.copied : c.copy}
          </Button>
        </div>
      </div>
    );
  }
  return (
    <div className="vt-site-card" data-testid="site-invite">
      <span className="vt-site-label">{c.inviteLinks}</span>
      {links.map((l, i) => (
        <div key={i} className="vt-site-feed">
          <TextField label={`${i + 1}`} value={l} max={500} onChange={(x) => setLinks(links.map((y, j) => (j === i ? x : y)))} testId="site-invite-link" />
          {links.length > 1 ? (
            <Button size="small" variant="ghost" aria-label={strings.site.content.remove} onClick={() => setLinks(links.filter((_, j) => j !== i))}>
              <Trash2 size={14} aria-hidden="true" />
            </Button>
          ) : null}
        </div>
      ))}
      <div className="vt-site-actions">
        {links.length < INVITE_LINKS_MAX ? (
          <Button size="small" variant="ghost" onClick={() => setLinks([...links, ''])}>
            <Plus size={14} aria-hidden="true" /> {c.addLink}
          </Button>
        ) : null}
        <Button size="small" onClick={() => void build()} disabled={state.kind === 'building' || usable.length === 0} data-testid="site-invite-build">
          {c.build}
        </Button>
      </div>
      {state.kind === 'building' ? (
        <p className="vt-site-note" role="status">
          {c.building}
        </p>
      ) : null}
      {result && !result.ok ? (
        <p className="vt-field-error" role="alert" data-testid="site-invite-error">
          {c.errors[result.code]}
        </p>
      ) : null}
    </div>
  );
}

function MethodsField({ strings, choices, chosen, onChange }: { strings: Strings; choices: readonly MethodChoice[]; chosen: readonly string[]; onChange: (slugs: string[]) => void }) {
  const c = strings.site.content.colleagues;
  const name = (slug: string) => choices.find((m) => m.slug === slug)?.name ?? slug;
  const left = choices.filter((m) => !chosen.includes(m.slug));
  const root = useRef<HTMLDivElement>(null);
  const later = useFocusLater();
  const picker = () => root.current?.querySelector<HTMLElement>('[data-testid="site-colleague-add-method"]');
  // Focus goes to the chip that takes the removed one's place, the one before it, or the picker.
  const remove = (i: number) => {
    later(() => {
      const rest = root.current?.querySelectorAll<HTMLElement>('[data-testid="site-colleague-method"] button');
      return (rest && rest.length > 0 ? rest[Math.min(i, rest.length - 1)] : null) ?? picker();
    });
    onChange(chosen.filter((_, j) => j !== i));
  };
  // The picker keeps focus after a choice; once it is gone (five chosen), the newest chip takes it.
  const add = (slug: string) => {
    later(() => picker() ?? [...(root.current?.querySelectorAll<HTMLElement>('[data-testid="site-colleague-method"] button') ?? [])].pop());
    onChange([...chosen, slug].slice(0, COLLEAGUE_METHODS_MAX));
  };
  return (
    <div className="vt-create-stack vt-site-colleague-methods" data-testid="site-colleague-methods" ref={root}>
      <span className="vt-site-label">{c.methods}</span>
      <div className="vt-create-chips">
        {chosen.map((slug, i) => (
          <span key={slug} className="vt-chip" data-testid="site-colleague-method">
            {name(slug)}
            <button type="button" aria-label={`${strings.site.content.remove}: ${name(slug)}`} onClick={() => remove(i)}>
              <X size={12} aria-hidden="true" />
            </button>
          </span>
        ))}
        {chosen.length < COLLEAGUE_METHODS_MAX && left.length > 0 ? (
          // A list that opens first: arrows or letters on a closed native select would add one per key.
          <Select value="" onValueChange={add}>
            <SelectTrigger
              aria-label={c.addMethod}
              data-testid="site-colleague-add-method"
              onKeyDown={(e) => {
                if (e.key.length === 1 && e.key !== ' ') e.preventDefault();
              }}
            >
              <SelectValue placeholder={c.addMethod} />
            </SelectTrigger>
            <SelectContent>
              {left.map((m) => (
                <SelectItem key={m.slug} value={m.slug} data-value={m.slug}>
                  {m.name}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        ) : null}
      </div>
    </div>
  );
}

const newService = (title: string): Service => ({ title, formats: ['online'], dur: '', price: '', pkgN: '', pkgOff: '', hidden: false });

function ColleagueService({ strings, ctx, v, service, edit, focusIn }: { strings: Strings; ctx: ColleagueContext; v: SiteContent; service: Service | null; edit: (service: Service | null) => void; focusIn: (selector: string) => void }) {
  const c = strings.site.content.colleagues;
  // The button and the fields replace each other: focus follows into the fields and back.
  const toggle = (next: Service | null) => {
    focusIn(next ? '[data-testid="site-colleague-service"] :is(input, textarea, select, button)' : '[data-testid="site-colleague-add-service"]');
    edit(next);
  };
  if (!service)
    return (
      <Button size="small" variant="ghost" onClick={() => toggle(newService(strings.siteDraft.serviceTemplates[0] ?? strings.site.content.prices.newService))} data-testid="site-colleague-add-service">
        <Plus size={14} aria-hidden="true" /> {c.addService}
      </Button>
    );
  return (
    <div className="vt-create-box" data-testid="site-colleague-service">
      <ServiceFields strings={strings} s={service} currency={v.currency || ctx.currencies?.[0] || ''} priceOnRequest={v.priceOnRequest} edit={(patch) => edit({ ...service, ...patch })} />
      <Button size="small" variant="ghost" onClick={() => toggle(null)} data-testid="site-colleague-remove-service">
        <Trash2 size={14} aria-hidden="true" /> {c.removeService}
      </Button>
    </div>
  );
}

function ColleagueCard(p: {
  strings: Strings;
  ctx: ColleagueContext;
  v: SiteContent;
  col: Colleague;
  index: number;
  count: number;
  edit: (patch: Partial<Colleague>) => void;
  move: (to: number) => void;
  remove: () => void;
  /** The card was filled: from a colleague's site (linked) or by hand. */
  onFilled: (linked: boolean) => void;
}) {
  const { strings, ctx, col } = p;
  const c = strings.site.content.colleagues;
  const [lookup, setLookup] = useState<Lookup>({ kind: 'idle' });
  const [inviting, setInviting] = useState(false);
  const edit = useRef(p.edit);
  edit.current = p.edit;
  const filled = useRef(p.onFilled);
  filled.current = p.onFilled;
  const { username } = col;
  const ask = ctx.lookupColleague;
  const root = useRef<HTMLDivElement>(null);
  const later = useFocusLater();
  const focusIn = (selector: string) => later(() => root.current?.querySelector<HTMLElement>(selector));

  useEffect(() => {
    if (!username || !ask) return setLookup({ kind: 'idle' });
    let live = true;
    const timer = setTimeout(() => {
      setLookup({ kind: 'checking' });
      void ask(username).then((r: ColleagueLookup) => {
        if (!live) return;
        if (r === 'failed') return setLookup({ kind: 'idle' });
        if (r === null) return setLookup({ kind: 'missing' });
        edit.current({ name: r.name, photo: r.photo, methods: r.methods });
        setLookup({ kind: 'found' });
        filled.current(true);
      });
    }, LOOKUP_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [username, ask]);

  const bad = col.url.trim() !== '' && safeHref(col.url) === null;
  const methodName = (slug: string) => ctx.methodChoices?.find((m) => m.slug === slug)?.name ?? slug;
  const editByHand = (patch: Partial<Colleague>) => {
    p.edit(patch);
    if (patch.name?.trim() || patch.photo) p.onFilled(false);
  };
  return (
    <div className="vt-create-box" data-testid="site-colleague" data-lookup={lookup.kind} ref={root}>
      <TextField label={c.link} value={col.url} max={500} onChange={(url) => p.edit({ url, username: colleagueUsername(url) ?? '' })} error={bad ? strings.site.content.unsafeLink : undefined} testId="site-colleague-link" />
      {lookup.kind === 'checking' ? (
        <p className="vt-site-note" role="status">
          {c.checking}
        </p>
      ) : null}
      {lookup.kind === 'found' ? (
        <div className="vt-site-readonly" data-testid="site-colleague-found">
          {col.photo && safeHref(col.photo) ? <img src={col.photo} alt="" width={40} height={40} className="vt-site-colleague-photo" /> : null}
          <strong>{col.name}</strong>
          {col.methods.length > 0 ? <span>{col.methods.map(methodName).join(', ')}</span> : null}
          <span className="vt-site-note">{c.fromSite}</span>
        </div>
      ) : (
        <>
          {lookup.kind === 'missing' ? (
            <div className="vt-site-actions">
              <p className="vt-site-note" data-testid="site-colleague-missing">
                {c.notFound}
              </p>
              {ctx.buildColleagueDraft && !inviting ? (
                <Button
                  size="small"
                  variant="outline"
                  onClick={() => {
                    // The button goes away; focus moves to the invitation's first link.
                    focusIn('[data-testid="site-invite-link"]');
                    setInviting(true);
                  }}
                  data-testid="site-colleague-invite"
                >
                  {c.invite}
                </Button>
              ) : null}
            </div>
          ) : null}
          {lookup.kind === 'missing' && inviting ? <Invitation strings={strings} ctx={ctx} link={col.url} name={col.name} /> : null}
          <TextField label={c.name} value={col.name} max={120} onChange={(name) => editByHand({ name })} testId="site-colleague-name" />
          {ctx.photos ? (
            <PhotoList strings={strings} label={c.photo} paths={col.photo ? [col.photo] : []} max={1} store={ctx.photos} folder="c" onChange={(x) => editByHand({ photo: x[0] ?? '' })} testId="site-colleague-photo" />
          ) : null}
          {ctx.methodChoices ? <MethodsField strings={strings} choices={ctx.methodChoices} chosen={col.methods} onChange={(methods) => p.edit({ methods })} /> : null}
        </>
      )}
      <TextField label={c.fits} value={col.fits} max={300} rows={2} onChange={(fits) => p.edit({ fits })} />
      <ColleagueService strings={strings} ctx={ctx} v={p.v} service={col.service} edit={(service) => p.edit({ service })} focusIn={focusIn} />
      <ItemTools c={strings.site.content} index={p.index} count={p.count} hidden={col.hidden} onMove={p.move} onHide={(hidden) => p.edit({ hidden })} onRemove={p.remove} />
    </div>
  );
}

export function ColleaguesEditor({ strings, v, set, ctx }: ColleaguesProps) {
  const c = strings.site.content.colleagues;
  // A lookup answers after a wait; its patch applies to the newest list, not the one it started from.
  const list = useRef(v.colleagues);
  list.current = v.colleagues;
  const editById = (id: string, patch: Partial<Colleague>) => set({ colleagues: list.current.map((x) => (x.id === id ? { ...x, ...patch } : x)) });
  // Cards added in this editor, until they are first filled; each counts once as an added colleague.
  const fresh = useRef(new Set<string>());
  const add = () => {
    const id = ctx.newId();
    fresh.current.add(id);
    set({ colleagues: [...v.colleagues, { id, name: '', photo: '', methods: [], service: null, fits: '', url: '', username: '', hidden: false }] });
  };
  const filled = (id: string, linked: boolean) => {
    if (!fresh.current.delete(id)) return;
    track('site_colleague_added', { linked });
  };
  return (
    <div className="vt-create-stack">
      <TextField label={c.title} value={v.colleaguesTitle} placeholder={c.defaultTitle} max={120} onChange={(colleaguesTitle) => set({ colleaguesTitle })} />
      <TextField label={c.intro} value={v.colleaguesIntro} max={500} rows={2} onChange={(colleaguesIntro) => set({ colleaguesIntro })} />
      <SegmentedControl label={c.style} value={v.colleaguesStyle} options={(['cards', 'list'] as const).map((s) => ({ value: s, label: c.styles[s] }))} onChange={(colleaguesStyle: SiteContent['colleaguesStyle']) => set({ colleaguesStyle })} />
      {v.colleagues.map((col, i) => (
        <ColleagueCard
          key={col.id}
          strings={strings}
          ctx={ctx}
          v={v}
          col={col}
          index={i}
          count={v.colleagues.length}
          edit={(patch) => editById(col.id, patch)}
          move={(to) => set({ colleagues: moveItem(v.colleagues, i, to) })}
          remove={() => set({ colleagues: v.colleagues.filter((x) => x.id !== col.id) })}
          onFilled={(linked) => filled(col.id, linked)}
        />
      ))}
      {v.colleagues.length < 12 ? (
        <Button variant="ghost" onClick={add} data-testid="site-add-colleague">
          <Plus size={14} aria-hidden="true" /> {c.add}
        </Button>
      ) : null}
    </div>
  );
}
