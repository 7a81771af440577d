// The website editor in settings: header with the address, the tabs (Content, Design, Preview,
// Statistics, Reviews), loading and load failure, and the autosave of every change.
import type { SupabaseClient } from '@supabase/supabase-js';
import { Check, Copy, ExternalLink, Monitor, RefreshCw, Smartphone } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { track } from '@/analytics';
import { useFlagOn } from '@/analytics/flags';
import { CloudBookingLinks, currencySymbol, defaultCurrency, readPrefs, sectionSwitches } from '@/features/schedule';
import type { Locale, Strings } from '@/i18n';
import { methodologyName } from '@/i18n/methodologyNames';
import { PRODUCT_SITE } from '@/lib/productSite';
import { hideToast, showToast } from '@/lib/toast';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import { DialogActions } from '@/ui/Dialog';
import { Switch } from '@/ui/Switch';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { Skeleton } from '@/ui/Skeleton';
import { Tabs, TabsContent, TabsList, TabsTrigger } from '@/ui/Tabs';
import { askPublicSite, buildColleagueDraft, colleagueLookup } from '../api/colleagues';
import { type LoadedSite, type SiteMethod, loadSite, removeSitePhotos, saveSite } from '../api/site';
import { readSitePhoto } from '../api/sitePhotos';
import { ownerVisitUrl, publicAddress, withoutScheme } from '../lib/addresses';
import { Autosave } from '../lib/autosave';
import type { BlockId } from '../lib/blocks';
import type { SiteContent, SiteSettings } from '../lib/document';
import { scheduleSummary } from '../lib/editing';
import { SITE_PHOTO_BUCKET, newPhotoPath, referencedPhotos } from '../lib/photos';
import { suggestedSocials } from '../lib/socials';
import { DISMISSED_TIPS_KEY } from '../lib/tips';
import type { EditorContext } from './BlockEditors';
import { ContentTab } from './ContentTab';
import { DesignTab } from './DesignTab';
import { ReviewButtonSettings, ReviewsTab } from './ReviewsTab';
import { StatsTab } from './StatsTab';
import { useSiteFeedback } from './useSiteFeedback';
import { useSitePhotoStore } from './useSitePhotoStore';
import { showsReviewsTab } from '../lib/reviews';

export type SiteTab = 'content' | 'design' | 'preview' | 'stats' | 'reviews';

export interface SiteEditorProps {
  strings: Strings;
  locale: Locale;
  client: SupabaseClient;
  userId: string;
  /** Opens another settings section ("account", "schedule"). */
  onOpenSection: (section: 'account' | 'schedule') => void;
  /** The public pages' host; the preview frame loads from it and nothing else. */
  siteHost?: string;
  /** Origin of the font stylesheet; null draws samples with fallback fonts. */
  fontsOrigin?: string | null;
  /** The autosave's quiet period; the default outside tests. */
  saveDelayMs?: number;
}

type State = { kind: 'loading' } | { kind: 'failed' } | { kind: 'ready'; site: LoadedSite };

function readDismissed(): Set<string> {
  try {
    const raw: unknown = JSON.parse(localStorage.getItem(DISMISSED_TIPS_KEY) ?? '[]');
    return new Set(Array.isArray(raw) ? raw.filter((x): x is string => typeof x === 'string') : []);
  } catch {
    return new Set();
  }
}

export function SiteEditor(props: SiteEditorProps) {
  const { strings, client, userId } = props;
  const E = strings.site.editor;
  const siteHost = props.siteHost ?? PRODUCT_SITE;
  const [state, setState] = useState<State>({ kind: 'loading' });
  const [doc, setDoc] = useState<SiteSettings | null>(null);
  const [tab, setTab] = useState<SiteTab>('content');
  const [dismissed, setDismissed] = useState<Set<string>>(() => new Set());
  const [hasBookingLink, setHasBookingLink] = useState<boolean | null>(null);
  const [askOff, setAskOff] = useState(false);
  const autosave = useRef<Autosave<SiteSettings> | null>(null);
  // The newest document, for changes that finish after a wait (a moderated review).
  const latest = useRef<SiteSettings | null>(null);
  const feedbackOn = useFlagOn('vantor-client-feedback');
  const feedback = useSiteFeedback(client, feedbackOn);
  const sections = useSyncExternalStore(
    (l) => sectionSwitches.subscribe(l),
    () => sectionSwitches.state,
    () => sectionSwitches.state,
  );

  const load = useCallback(async () => {
    setState({ kind: 'loading' });
    const r = await loadSite(client, userId, { newId: () => crypto.randomUUID(), defaultFaq: strings.siteDraft.faq.map((f) => ({ ...f, on: true })) });
    if (!r.ok) return setState({ kind: 'failed' });
    const saver: Autosave<SiteSettings> = new Autosave<SiteSettings>(r.site.doc, {
      save: (d) => saveSite(client, userId, d),
      photosOf: (d) => referencedPhotos(d, userId),
      removePhotos: (paths) => removeSitePhotos(client, paths),
      onSaved: () => showToast({ key: 'site-save', message: E.saved, color: 'positive' }),
      onFailed: () => showToast({ key: 'site-save', message: E.saveFailed, color: 'critical', actions: [{ label: E.retry, onClick: () => saver.retry() }] }),
      // The autosave keeps those photos and removes them after the next successful save.
      onRemoveFailed: () => undefined,
      delayMs: props.saveDelayMs,
    });
    autosave.current?.flush();
    autosave.current = saver;
    latest.current = r.site.doc;
    setDoc(r.site.doc);
    setState({ kind: 'ready', site: r.site });
  }, [client, userId, strings.siteDraft.faq, E.saved, E.saveFailed, E.retry, props.saveDelayMs]);

  useEffect(() => {
    void load();
    setDismissed(readDismissed());
    void sectionSwitches.load(client, userId);
    track('site_settings_opened', { tab: 'content' });
    void new CloudBookingLinks(client, userId, PRODUCT_SITE).find().then((r) => setHasBookingLink(r !== null && 'url' in r));
  }, [load, client, userId]);

  // Leaving the editor saves a waiting change at once.
  useEffect(
    () => () => {
      autosave.current?.flush();
      hideToast('site-save');
    },
    [],
  );

  const change = useCallback((next: SiteSettings) => {
    latest.current = next;
    setDoc(next);
    autosave.current?.change(next);
  }, []);

  const changeContent = useCallback(
    (f: (v: SiteContent) => SiteContent) => {
      if (latest.current) change({ ...latest.current, v: f(latest.current.v) });
    },
    [change],
  );
  const submissionCount = feedback.submissions.kind === 'ready' ? feedback.submissions.list.length : 0;
  const tabs: SiteTab[] = ['content', 'design', 'preview', 'stats', ...(showsReviewsTab(feedbackOn, feedback.settings, submissionCount) ? (['reviews'] as const) : [])];

  const site = state.kind === 'ready' ? state.site : null;
  const profile = site?.profile ?? null;
  const username = profile?.username ?? '';
  const address = username ? publicAddress(siteHost, username) : null;

  const photoStore = useSitePhotoStore(client, userId);
  // Colleague sites looked up once per username while the editor is open.
  const lookupColleague = useMemo(() => colleagueLookup((name) => askPublicSite(client, name)), [client]);
  const ctx: EditorContext | null = useMemo(() => {
    if (!site) return null;
    const schedule = scheduleSummary(site.scheduleSettings);
    // The catalogue's own name where the dictionary has none for the method.
    const shownName = (m: SiteMethod) => {
      const name = methodologyName(strings, props.locale, m);
      return name === m.slug && m.name ? m.name : name;
    };
    return {
      schedule,
      fromSchedule: true,
      methods: site.methods.map(shownName),
      methodSlugs: site.methods.map((m) => m.slug),
      photos: photoStore,
      experience: null,
      // The schedule's enabled currencies as symbols, its main one first.
      currencies: [...new Set(readPrefs(defaultCurrency(props.locale, typeof navigator === 'undefined' ? null : navigator.language)).enabledCurrencies.map(currencySymbol))],
      scheduleOn: sections.schedule,
      newId: () => crypto.randomUUID(),
      onOpenAccount: () => props.onOpenSection('account'),
      onOpenSchedule: () => props.onOpenSection('schedule'),
      uploadScreenshot: async (file: File) => {
        const path = newPhotoPath(userId, file.type, 'r', crypto.randomUUID());
        if (!path) return null;
        const { error } = await client.storage.from(SITE_PHOTO_BUCKET).upload(path, file, { contentType: file.type });
        if (error) return null;
        track('site_photo_changed', { action: 'added' });
        return path;
      },
      readScreenshot: (path: string) => readSitePhoto(client, path),
      lookupColleague,
      methodChoices: site.allMethods.map((m) => ({ slug: m.slug, name: shownName(m) })),
      buildColleagueDraft: (links: string[]) => buildColleagueDraft(client, links),
      ownSite: address ? withoutScheme(address) : undefined,
      draftHost: siteHost,
    };
  }, [site, strings, props, sections.schedule, userId, client, photoStore, lookupColleague, address, siteHost]);

  const T = strings.sectionToggles.site;
  const switchSite = async (on: boolean) => {
    setAskOff(false);
    if (!(await sectionSwitches.write(client, userId, 'site', on))) showToast({ key: 'site-switch', color: 'critical', message: T.saveFailed });
  };

  const copyLink = async () => {
    if (!address) return;
    try {
      await navigator.clipboard.writeText(address);
      showToast({ key: 'site-link', message: E.linkCopied, color: 'positive' });
      track('site_link_copied', { surface: 'header' });
    } catch {
      showToast({ key: 'site-link', message: E.copyFailed, color: 'critical' });
    }
  };
  const openTab = (t: SiteTab) => {
    setTab(t);
    track('site_tab_viewed', { tab: t });
    if (t === 'preview') autosave.current?.flush();
  };
  const dismissTip = (id: BlockId) => {
    const next = new Set(dismissed).add(id);
    setDismissed(next);
    try {
      localStorage.setItem(DISMISSED_TIPS_KEY, JSON.stringify([...next]));
    } catch {
      /* storage full or off: the tip stays dismissed for this visit */
    }
    track('site_tip_dismissed', { tip: id });
  };

  return (
    <div className="vt-site-editor" data-testid="site-editor" data-state={state.kind}>
      <header className="vt-site-header">
        <div className="vt-site-title-row">
          <h1 className="vt-set-title">{E.title}</h1>
          <Switch checked={sections.site} aria-label={T.switchAria} onCheckedChange={(on) => (on ? void switchSite(true) : setAskOff(true))} data-testid="site-switch" />
        </div>
        <p className="vt-set-sub" data-testid="site-address">
          {address ? withoutScheme(address) : E.noAddress}
        </p>
        {address ? (
          <div className="vt-site-actions">
            <Button size="small" variant="outline" onClick={() => void copyLink()}>
              <Copy size={14} aria-hidden="true" /> {E.copyLink}
            </Button>
            <Button size="small" variant="outline" asChild>
              <a href={ownerVisitUrl(address)} target="_blank" rel="noreferrer" onClick={() => track('site_opened')}>
                <ExternalLink size={14} aria-hidden="true" /> {E.openSite}
              </a>
            </Button>
          </div>
        ) : null}
      </header>
      {state.kind === 'loading' ? (
        <div className="vt-create-stack" aria-busy="true">
          <Skeleton style={{ height: 36 }} />
          <Skeleton style={{ height: 160 }} />
          <Skeleton style={{ height: 240 }} />
        </div>
      ) : null}
      {state.kind === 'failed' ? (
        <div className="vt-site-empty" role="alert" data-testid="site-load-failed">
          <span>{E.loadFailed}</span>
          <Button size="small" onClick={() => void load()}>
            {E.retry}
          </Button>
        </div>
      ) : null}
      {!sections.site ? (
        <section className="vt-site-card" data-testid="site-off">
          <p className="vt-site-lead">{T.lead}</p>
          <ul className="vt-site-benefits">
            {[T.b1, T.b2, T.b3, T.b4].map((b) => (
              <li key={b}>
                <Check size={14} aria-hidden="true" /> {b}
              </li>
            ))}
          </ul>
          <Button onClick={() => void switchSite(true)} data-testid="site-turn-on">
            {T.turnOn}
          </Button>
        </section>
      ) : null}
      <AlertDialog open={askOff} onOpenChange={setAskOff}>
        <AlertDialogContent data-testid="site-off-dialog">
          <AlertDialogTitle>{T.turnOffTitle}</AlertDialogTitle>
          <AlertDialogDescription>{T.turnOffBody}</AlertDialogDescription>
          <DialogActions>
            <AlertDialogCancel asChild>
              <Button variant="outline">{T.cancel}</Button>
            </AlertDialogCancel>
            <Button onClick={() => void switchSite(false)} data-testid="site-turn-off">
              {T.turnOff}
            </Button>
          </DialogActions>
        </AlertDialogContent>
      </AlertDialog>
      {site && doc && ctx && sections.site ? (
        <Tabs value={tab} onValueChange={(t) => openTab(t as SiteTab)}>
          <TabsList aria-label={E.title}>
            {tabs.map((t) => (
              <TabsTrigger key={t} value={t} data-testid={`site-tab-${t}`}>
                {E.tabs[t]}
                {t === 'reviews' && feedback.newCount > 0 ? <span className="vt-site-badge vt-site-badge-up"> {feedback.newCount}</span> : null}
              </TabsTrigger>
            ))}
          </TabsList>
          <TabsContent value="content">
            <ContentTab
              strings={strings}
              doc={doc}
              onChange={change}
              ctx={ctx}
              name={profile?.display_name ?? ''}
              details={[ctx.methods.join(', '), profile?.city ?? ''].filter(Boolean).join(' · ')}
              suggestedSocials={suggestedSocials(profile?.country_code ?? null, props.locale)}
              hasBookingLink={hasBookingLink}
              dismissedTips={dismissed}
              onDismissTip={dismissTip}
              onTurnOnSchedule={() => void sectionSwitches.write(client, userId, 'schedule', true)}
              onEvent={track}
              reviewSettings={feedbackOn ? <ReviewButtonSettings strings={strings} feedback={feedback} onOpenReviews={() => openTab('reviews')} onEvent={track} /> : undefined}
            />
          </TabsContent>
          <TabsContent value="design">
            <DesignTab
              strings={strings}
              theme={doc.theme}
              photoUrl={null}
              photoHue={null}
              fontsOrigin={props.fontsOrigin ?? null}
              onChange={(theme) => {
                change({ ...doc, theme });
                track('site_theme_changed', { palette: theme.palette, mode: theme.mode, font: theme.style?.font ?? null, shape: theme.style?.shape ?? null });
              }}
            />
          </TabsContent>
          <TabsContent value="stats">
            <StatsTab strings={strings} locale={props.locale} client={client} onCopyLink={address ? () => void copyLink() : undefined} onOpenSchedule={() => props.onOpenSection('schedule')} onEvent={track} />
          </TabsContent>
          {tabs.includes('reviews') ? (
            <TabsContent value="reviews">
              <ReviewsTab strings={strings} locale={props.locale} client={client} feedback={feedback} content={doc.v} onContent={changeContent} onEvent={track} />
            </TabsContent>
          ) : null}
          <TabsContent value="preview">
            <PreviewTab strings={strings} address={address} whenSaved={() => autosave.current?.whenIdle() ?? Promise.resolve()} onOpenAccount={() => props.onOpenSection('account')} onEdit={() => openTab('content')} />
          </TabsContent>
        </Tabs>
      ) : null}
    </div>
  );
}

const FRAMES = { phone: { width: 390, height: 720 }, computer: { width: 1280, height: 450 } } as const;
const PREVIEW_WAIT_MS = 8000;

/** The live public page, scaled into a sandboxed frame after the waiting change is saved. */
function PreviewTab(p: { strings: Strings; address: string | null; whenSaved: () => Promise<void>; onOpenAccount: () => void; onEdit: () => void }) {
  const E = p.strings.site.editor;
  const [frame, setFrame] = useState<keyof typeof FRAMES>('phone');
  const [ready, setReady] = useState(false);
  const [reloads, setReloads] = useState(0);
  const { whenSaved } = p;
  useEffect(() => {
    let live = true;
    const timer = setTimeout(() => live && setReady(true), PREVIEW_WAIT_MS);
    void whenSaved().then(() => live && setReady(true));
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [whenSaved]);
  if (!p.address) {
    return (
      <div className="vt-site-empty" data-testid="site-preview-no-address">
        <strong>{E.previewNoAddress}</strong>
        <Button size="small" onClick={p.onOpenAccount}>
          {E.openAccount}
        </Button>
      </div>
    );
  }
  const size = FRAMES[frame];
  const scale = frame === 'phone' ? 0.75 : 0.5;
  return (
    <div className="vt-site-preview" data-testid="site-preview">
      <div className="vt-site-actions">
        <SegmentedControl
          value={frame}
          label={E.previewTitle}
          onChange={setFrame}
          options={[
            { value: 'phone', label: <><Smartphone size={14} aria-hidden="true" /> {E.phone}</> },
            { value: 'computer', label: <><Monitor size={14} aria-hidden="true" /> {E.computer}</> },
          ]}
        />
        <Button size="small" variant="ghost" onClick={() => setReloads((n) => n + 1)}>
          <RefreshCw size={14} aria-hidden="true" /> {E.reload}
        </Button>
        <Button size="small" variant="ghost" onClick={p.onEdit}>
          {E.edit}
        </Button>
      </div>
      <div className="vt-site-preview-box" style={{ width: size.width * scale, height: size.height * scale }}>
        {ready ? (
          <iframe
            key={`${frame}-${reloads}`}
            title={E.previewTitle}
            src={p.address}
            sandbox="allow-scripts allow-same-origin"
            referrerPolicy="no-referrer"
            style={{ width: size.width, height: size.height, transform: `scale(${scale})`, transformOrigin: '0 0', border: 0 }}
            data-testid="site-preview-frame"
          />
        ) : (
          <span className="vt-site-label">{E.previewSaving}</span>
        )}
      </div>
    </div>
  );
}
