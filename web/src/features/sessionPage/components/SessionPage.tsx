import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import Head from 'next/head';
import { useRouter } from 'next/router';
import { Loader2 } from 'lucide-react';
import { getSupabaseClient } from '@/cloud/client';
import { useLocale } from '@/i18n/useLocale';
import { methodologyName } from '@/i18n/methodologyNames';
import { Button } from '@/ui/Button';
import { Skeleton } from '@/ui/Skeleton';
import { Tabs, TabsContent, TabsList, TabsTrigger } from '@/ui/Tabs';
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { summaryBlockLayout } from '../api/summaryLayout';
import { refreshSessionAudioUrl, sessionHasAudio, sessionOrdinal } from '../api/pageData';
import type { ReportFormatStrings } from '../lib/reportFormats';
import { headerRows, isReportFormat } from '../lib/reportFormats';
import { sectionClipboardText } from '../lib/copyText';
import { buildSections, derivedTitle, isBusy, isFailed, isProcessing, type Section } from '../lib/sections';
import { activeTurnAt, buildTurns, firstTurnContaining, type Turn } from '../lib/turns';
import { usePageData } from '../lib/usePageData';
import { usePagePolling } from '../lib/usePagePolling';
import { usePlayer } from '../lib/usePlayer';
import { useNoteActions, type LayoutRow } from '../lib/useNoteActions';
import { useSessionActions } from '../lib/useSessionActions';
import { useSessionQuery } from '../lib/useSessionQuery';
import { useUploadProgress } from '../lib/useUploadProgress';
import { AudioPlayer } from './AudioPlayer';
import { FreeNotes } from './FreeNotes';
import { NotePanel, type LayoutItemView } from './NotePanel';
import { SessionHeader } from './SessionHeader';
import { ShareDialog } from './ShareDialog';
import { TranscriptPanel } from './TranscriptPanel';
import { FeedbackLinkHost, useAssistantScreen } from '@/features/assistant';
import { useFlagOn } from '@/analytics/flags';
import { sectionOn } from '@/features/schedule';
import { isDesktopShell } from '@/desktop';
import { useAssistantHooks } from '../lib/useAssistantHooks';
import { useFeedbackLink } from './feedbackLinkSent';
import { NextSessionStrip } from './NextSessionStrip';
import { SessionPalette } from './SessionPalette';
import { reportCitationOpened, reportOpened } from '../lib/telemetry';
import { FRESH_POINT_MS } from '../lib/motion';

type Tab = 'summary' | 'transcript' | 'note';

function isTypingTarget(el: Element | null): boolean {
  return !!el && !!el.closest('input, textarea, select, [contenteditable=""], [contenteditable="true"]');
}

export function SessionPage() {
  const router = useRouter();
  const { strings, locale } = useLocale();
  const t = strings.sessionPage;
  const client = useMemo(() => getSupabaseClient(), []);
  const query = useSessionQuery(router);
  const sessionId = query.id;
  const { state, reload, update } = usePageData(client, sessionId);
  const data = state.kind === 'ready' ? state.data : null;
  const { waitingForTitle } = usePagePolling({ client, data, update, reload });
  const formats = strings.clientPage.overview.reportFormats as unknown as ReportFormatStrings & {
    menuGroup: string;
    menuGroupCountry: string;
    countries: Record<string, string>;
  };

  const [tab, setTab] = useState<Tab>('summary');
  const [transcriptMounted, setTranscriptMounted] = useState(false);
  const [shareOpen, setShareOpen] = useState(false);
  const [shareSide, setShareSide] = useState<'client' | 'supervisor'>('client');
  const [deleteAsk, setDeleteAsk] = useState(false);
  const [selectedTurn, setSelectedTurn] = useState<string | null>(null);
  const [citedTurn, setCitedTurn] = useState<string | null>(null);
  const [backToNote, setBackToNote] = useState(false);
  const scrollByTab = useRef<Record<string, number>>({});
  const now = Date.now();

  const session = data?.session ?? null;
  useAssistantScreen(
    'session',
    data && session ? { kind: 'session', sessionId: session.id, clientId: data.client.id, clientName: data.client.display_name ?? '', sessionDate: session.session_date ?? null } : null,
  );
  const busy = !!session && isBusy(session, now);
  const failed = !!session && isFailed(session);

  const turns = useMemo<Turn[]>(
    () => buildTurns(data?.transcript ?? null, { therapist: t.transcript.speakerTherapist, client: t.transcript.speakerClient, turn: t.transcript.turnLabel }),
    [data?.transcript, t.transcript],
  );

  const catalog = data?.summaryLayout.catalog ?? null;
  const layoutItems = useMemo<LayoutItemView[]>(() => {
    if (!catalog || !data) return [];
    return summaryBlockLayout(catalog.blocks, data.summaryLayout.prefs).map((i) => ({
      key: i.block.block_key,
      title: isReportFormat(i.block.block_key) ? formats.titles[i.block.block_key] : i.block.heading,
      isLens: i.block.is_lens,
      enabled: i.enabled,
      width: i.pref?.width ?? 'full',
    }));
  }, [catalog, data, formats]);

  const sections = useMemo<Section[]>(() => {
    if (!data) return [];
    return buildSections({
      points: data.notePoints,
      layoutKeys: layoutItems.filter((i) => i.enabled).map((i) => ({ key: i.key, title: i.title })),
      blockSet: data.note?.block_set,
      noteBody: data.note?.edited_body || data.note?.body || '',
      turnCount: turns.length,
      defaultTitles: t.summary.sections,
    });
  }, [data, layoutItems, turns.length, t.summary.sections]);

  // The Verlauf header numbers the session among the client's sessions.
  const [ordinal, setOrdinal] = useState<number | null>(null);
  const hasVerlauf = sections.some((x) => x.key === 'verlauf');
  useEffect(() => {
    if (!client || !session || !hasVerlauf || !session.client_id) return;
    let alive = true;
    void sessionOrdinal(client, session).then((n) => alive && setOrdinal(n));
    return () => {
      alive = false;
    };
  }, [client, session, hasVerlauf]);
  const headerInput = useMemo(
    () => ({
      clientName: data?.client.display_name ?? null,
      sessionDate: session?.session_date ?? null,
      durationSeconds: data?.transcript?.duration_seconds ?? null,
      sessionOrdinal: ordinal,
    }),
    [data, session, ordinal],
  );

  // One opening report per session shown.
  const reportedOpen = useRef<string | null>(null);
  useEffect(() => {
    if (!session || reportedOpen.current === session.id) return;
    reportedOpen.current = session.id;
    reportOpened(session, !!data?.transcript);
  }, [session, data?.transcript]);

  // ---- player ----
  const refreshUrl = useCallback(() => {
    if (!client || !session) return;
    void refreshSessionAudioUrl(client, session).then((url) => url && update((d) => ({ ...d, audioUrl: url })));
  }, [client, session, update]);
  const player = usePlayer(data?.audioUrl ?? null, data?.transcript?.duration_seconds ?? null, refreshUrl);
  const canPlay = !!session && session.status === 'ready' && !!data?.audioUrl && !!player.duration;
  const followed = player.position !== null ? activeTurnAt(turns, player.position) : null;
  const activeTurnId = selectedTurn ?? followed?.id ?? turns[0]?.id ?? null;

  // A chosen turn stays active until playback moves on from it.
  const selectTurn = useCallback(
    (turn: Turn) => {
      setSelectedTurn(turn.id);
      if (turn.startSeconds !== null) player.seek(turn.startSeconds);
    },
    [player],
  );
  useEffect(() => {
    if (player.playing) setSelectedTurn(null);
  }, [player.playing]);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (!canPlay || isTypingTarget(document.activeElement)) return;
      if (e.key === 'ArrowLeft') player.seek((player.position ?? 0) - 10);
      else if (e.key === 'ArrowRight') player.seek((player.position ?? 0) + 10);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [canPlay, player]);

  // ---- tabs ----
  const scrollArea = () => document.scrollingElement ?? document.documentElement;
  const switchTab = useCallback(
    (next: Tab) => {
      scrollByTab.current[tab] = scrollArea().scrollTop;
      setTab(next);
      if (next === 'transcript') setTranscriptMounted(true);
      requestAnimationFrame(() => {
        scrollArea().scrollTop = scrollByTab.current[next] ?? 0;
      });
    },
    [tab],
  );
  const jumpToTurn = useCallback(
    (turnId: string) => {
      setCitedTurn(turnId);
      setBackToNote(true);
      switchTab('transcript');
      const turn = turns.find((x) => x.id === turnId);
      if (turn?.startSeconds !== null && turn?.startSeconds !== undefined) player.seek(turn.startSeconds);
    },
    [switchTab, turns, player],
  );

  // ---- motion: the cards' reveal, and points that just arrived ----
  const [reveal, setReveal] = useState({ key: 0, afterRegeneration: false });
  const [fresh, setFresh] = useState<{ ids: ReadonlySet<string> }>({ ids: new Set() });
  const [producedBefore, setProducedBefore] = useState<{ ids: ReadonlySet<string> } | null>(null);
  const onProduced = useCallback((before: readonly string[], regeneration = false) => {
    setProducedBefore({ ids: new Set(before) });
    if (regeneration) setReveal((r) => ({ key: r.key + 1, afterRegeneration: true }));
  }, []);
  const pointIds = data?.notePoints;
  useEffect(() => {
    if (!producedBefore || !pointIds) return;
    setProducedBefore(null);
    const ids = new Set(pointIds.filter((p) => !p.deleted_at && !producedBefore.ids.has(p.id)).map((p) => p.id));
    if (ids.size === 0) return;
    setFresh({ ids });
  }, [producedBefore, pointIds]);
  useEffect(() => {
    if (fresh.ids.size === 0) return;
    const timer = setTimeout(() => setFresh({ ids: new Set() }), FRESH_POINT_MS);
    return () => clearTimeout(timer);
  }, [fresh]);

  // ---- actions ----
  const catalogMethodId = catalog?.methodologyId ?? null;
  const notes = useNoteActions({ client, data, update, reload, strings: t.summary, toastStrings: strings.vaxo.toasts, catalogMethodId, onProduced });
  const methodLabel = useCallback(
    (id: string | null) => {
      const m = data?.methodologies.find((x) => x.id === id);
      if (!m) return null;
      const named = methodologyName(strings, locale, m);
      // A row without localised names may still carry its own display name.
      return named === m.slug && typeof m.name === 'string' && m.name.trim() ? m.name : named;
    },
    [data, strings, locale],
  );
  const actions = useSessionActions({ client, data, update, reload, router, strings, locale, sections, headerInput, methodLabel, onNoteRun: notes.noteGenerationRan, onProduced });
  const upload = useUploadProgress(session);
  const activeMethod = data?.methodologies.find((m) => m.id === actions.activeMethodId) ?? null;
  const { nextSession, recapCopied } = useAssistantHooks({
    client,
    data,
    update,
    jumpToTurn,
    addNote: actions.addFreeNote,
    methodSlug: activeMethod?.slug ?? null,
    methodLabel: methodLabel(actions.activeMethodId),
  });
  const scheduleEnabled = data != null && sectionOn(data.profile.schedule_section_enabled);
  const feedbackFlag = useFlagOn('vantor-client-feedback');
  const feedbackClientId = data && !data.client.is_demo ? data.client.id : null;
  const feedback = useFeedbackLink(client, feedbackClientId, feedbackFlag);
  const [feedbackOpen, setFeedbackOpen] = useState(false);

  // ---- query parameters ----
  useEffect(() => {
    if (!data || !query.pending) return;
    const p = query.take();
    if (!p) return;
    if (p.tab === 'transcript' || p.at !== null || p.turn) {
      switchTab('transcript');
      const hit = p.turn ? turns.find((x) => x.id === p.turn) : p.at !== null ? activeTurnAt(turns, p.at + 0.5) : p.find ? firstTurnContaining(turns, p.find) : null;
      if (hit) {
        selectTurn(hit);
        if (p.turn) {
          setCitedTurn(hit.id);
          reportCitationOpened('link');
        }
      }
    } else if (p.tab === 'note' || p.tab === 'reflect') switchTab('note');
    else if (p.tab === 'summary' && p.find) {
      const q = p.find.toLowerCase();
      const s = sections.find((x) => x.title.toLowerCase().includes(q) || x.points.some((pt) => pt.text.toLowerCase().includes(q)));
      if (s) requestAnimationFrame(() => document.getElementById(`summary-section-${s.key}`)?.scrollIntoView({ block: 'center' }));
    }
    if (p.share) {
      setShareSide(p.share === 'supervisor' ? 'supervisor' : 'client');
      setShareOpen(true);
    }
    if (p.exportFormat) void actions.exportAs(p.exportFormat);
    if (p.share || p.exportFormat) void router.replace({ pathname: '/sessions/[id]', query: { id: sessionId } }, undefined, { shallow: true });
  }, [data, query, turns, sections, switchTab, selectTurn, actions, router, sessionId]);

  // First use: the therapist's layout rows are made once per (therapist, client).
  useEffect(() => {
    if (!data || !catalog || data.summaryLayout.prefs.length > 0 || layoutItems.length === 0) return;
    if (!actions.claimFirstLayout(`${data.session.therapist_id}:${data.client.id}`)) return;
    const defaults = layoutItems.filter((i) => i.enabled);
    const rows: LayoutRow[] = [...defaults, ...layoutItems.filter((i) => !i.enabled)].map((i) => ({ key: i.key, isLens: i.isLens, enabled: i.enabled, width: 'full' }));
    void notes.saveLayout(rows);
  }, [data, catalog, layoutItems, actions, notes]);

  // The first summary is asked for by itself once the transcript exists.
  useEffect(() => {
    if (!data || !session || session.status !== 'ready' || !data.transcript || session.note_status === 'ready') return;
    if (data.notePoints.some((p) => p.source === 'ai' || p.original_ai_text)) return;
    actions.autoNoteOnce(session.id);
  }, [data, session, actions]);

  if (state.kind !== 'ready') {
    if (state.kind === 'loading') {
      return (
        <div className="vt-session vt-session-skeleton" aria-busy="true" data-testid="session-loading">
          <span className="vt-sr-only">{t.states.loadingPage}</span>
          <Skeleton className="vt-skel-title" />
          <div className="vt-skel-row">
            <Skeleton className="vt-skel-pill" />
            <Skeleton className="vt-skel-pill" />
          </div>
          <Skeleton className="vt-skel-bar" />
          <div className="vt-skel-row">
            <Skeleton className="vt-skel-card" />
            <Skeleton className="vt-skel-card" />
            <Skeleton className="vt-skel-card" />
          </div>
        </div>
      );
    }
    const line: Record<string, string> = {
      auth_required: t.states.authRequired,
      error: t.states.loadFailed,
      missing: t.states.notFound,
      profile_required: t.states.profileRequired,
      setup_required: t.states.setupRequired,
    };
    return (
      <p className="vt-session-state" data-testid="session-state" data-state={state.kind}>
        {line[state.kind]}
      </p>
    );
  }

  const d = state.data;
  const s = d.session;
  const clientName = d.client.display_name ?? '';
  const derived = derivedTitle(
    sections,
    turns.map((x) => x.text),
  );
  const dated = `${t.header.sessionTitle} · ${s.session_date ? new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long', year: 'numeric' }).format(new Date(`${s.session_date.slice(0, 10)}T12:00:00`)) : ''}`;
  const title =
    s.title?.trim() ||
    s.ai_title?.trim() ||
    (busy || waitingForTitle ? dated : derived) ||
    (failed ? t.header.transcriptFailedTitle : isProcessing(s) ? t.header.processingTitle : t.header.recordingTitle);
  const shownTab = busy && tab !== 'note' ? 'processing' : tab;
  const regenerating = actions.banner ? '*' : notes.regenerating;

  return (
    <div className="vt-session" data-testid="session-page" data-session-id={s.id}>
      <Head>
        <title>{t.metaTitle(clientName)}</title>
      </Head>
      <SessionHeader
        title={title}
        clientName={clientName}
        sessionDate={s.session_date}
        status={s.status}
        busy={busy}
        uploadPercent={upload}
        locale={locale}
        strings={strings}
        methods={actions.methodChoices}
        activeMethodId={actions.activeMethodId}
        hasPoints={sections.some((x) => x.points.length > 0)}
        onPickMethod={actions.pickMethod}
        onCopySummary={actions.copySummary}
        onExport={(f) => void actions.exportAs(f)}
        onDelete={() => setDeleteAsk(true)}
        onRecap={() => {
          setShareSide('client');
          setShareOpen(true);
        }}
        feedback={feedbackFlag && feedbackClientId ? { sentAt: feedback.sentAt } : null}
        onFeedback={() => setFeedbackOpen(true)}
        player={<AudioPlayer player={player} url={d.audioUrl} canPlay={canPlay} preparing={s.status === 'ready' && !!s.is_demo && !sessionHasAudio(s)} fallbackTime={turns.find((x) => x.id === activeTurnId)?.startSeconds ?? null} strings={t.player} />}
      />
      {actions.banner ? (
        <div className="vt-banner" role="status" data-testid="rebuild-banner">
          <Loader2 size={16} className="vt-spin" aria-hidden />
          <span>{t.summary.rebuilding(actions.banner.method)}</span>
          <span className="vt-muted">{t.summary.estimate(actions.banner.low, actions.banner.high)}</span>
          <Button variant="ghost" size="small" onClick={actions.cancelBanner}>
            {t.summary.cancel}
          </Button>
        </div>
      ) : null}
      <Tabs value={shownTab} onValueChange={(v) => v !== 'processing' && switchTab(v as Tab)}>
        <TabsList aria-label={title}>
          {busy ? (
            <TabsTrigger value="processing">
              <Loader2 size={14} className="vt-spin" aria-hidden /> {t.processingPanel.tab}
            </TabsTrigger>
          ) : (
            <>
              <TabsTrigger value="summary">{t.tabs.summary}</TabsTrigger>
              <TabsTrigger value="transcript">{t.tabs.transcript}</TabsTrigger>
            </>
          )}
          <TabsTrigger value="note">{t.tabs.note}</TabsTrigger>
        </TabsList>
        {busy ? (
          <TabsContent value="processing">
            <div className="vt-processing" data-testid="processing-panel">
              <span className="vt-spinner" aria-hidden />
              <h2>{t.processingPanel.title}</h2>
              <p className="vt-muted">{t.processingPanel.body}</p>
            </div>
          </TabsContent>
        ) : (
          <TabsContent value="summary" forceMount hidden={shownTab !== 'summary'}>
            <NotePanel
              sections={sections}
              items={layoutItems}
              busy={busy}
              regenerating={regenerating}
              turns={turns}
              headerRowsFor={(key) => headerRows(key, headerInput, formats)}
              locale={locale}
              strings={t.summary}
              formats={formats}
              onAdd={(k, text) => void notes.addPoint(k, text)}
              onSave={(id, text) => void notes.savePoint(id, text)}
              onDelete={(id) => void notes.deletePoint(id)}
              onRegenerate={(k, fill) => void notes.regenerateBlock(k, fill)}
              onSaveLayout={(rows) => void notes.saveLayout(rows)}
              onBlockAdded={(key, hadPoints) => actions.blockAdded(key, hadPoints, (k) => void notes.regenerateBlock(k, true))}
              onCopy={(sec) => void actions.copyText(sectionClipboardText(sec, formats, headerInput))}
              onJump={(turnId) => {
                reportCitationOpened('point');
                jumpToTurn(turnId);
              }}
              onPlay={(sec) => player.playFrom(sec)}
              onCarryOver={(key, letter) => actions.carryOver(key, letter)}
              resetKey={s.id}
              reveal={reveal}
              fresh={fresh.ids}
            />
            {scheduleEnabled && nextSession ? <NextSessionStrip proposal={nextSession} locale={locale} strings={strings} /> : null}
          </TabsContent>
        )}
        {transcriptMounted || shownTab === 'transcript' ? (
          <TabsContent value="transcript" forceMount hidden={shownTab !== 'transcript'}>
            <TranscriptPanel
              turns={turns}
              status={s.status}
              failureCode={s.failure_code}
              clientFirstName={clientName.split(/\s+/)[0] || null}
              searchTerm={query.find}
              activeTurnId={activeTurnId}
              citedTurnId={citedTurn}
              backToNote={backToNote}
              strings={t.transcript}
              onSelect={(turn) => {
                setCitedTurn(null);
                selectTurn(turn);
              }}
              onBackToNote={() => {
                setBackToNote(false);
                switchTab('summary');
              }}
              onDismissBack={() => setBackToNote(false)}
              onRetry={() => void actions.retryProcessing()}
              onSwapAll={actions.swapAll}
              onSwapTurn={actions.swapTurn}
            />
          </TabsContent>
        ) : null}
        <TabsContent value="note">
          <FreeNotes notes={d.sessionNotes} strings={t.notes} onAdd={actions.addFreeNote} onEdit={actions.editFreeNote} onDelete={actions.deleteFreeNote} onReorder={actions.reorderFreeNotes} />
        </TabsContent>
      </Tabs>
      <SessionPalette strings={strings} locale={locale} router={router} clients={d.activeClients} desktop={isDesktopShell()} scheduleEnabled={scheduleEnabled} />
      {feedbackClientId && feedbackFlag ? (
        <FeedbackLinkHost open={feedbackOpen} onClose={() => setFeedbackOpen(false)} links={feedback.links} clientId={feedbackClientId} via="session_page" strings={strings} onCopied={feedback.refresh} />
      ) : null}
      <ShareDialog
        client={client}
        sessionId={s.id}
        open={shareOpen}
        ready={!busy && s.status === 'ready'}
        initialSide={shareSide}
        locale={locale}
        strings={t.share}
        retryLabel={strings.vaxo.toasts.retry}
        onRecapCopied={recapCopied}
        onOpenChange={setShareOpen}
      />
      <AlertDialog open={!!actions.methodAsk} onOpenChange={(o) => !o && actions.dismissMethodAsk()}>
        <AlertDialogContent>
          <AlertDialogTitle>{t.summary.regenerateAsk}</AlertDialogTitle>
          <AlertDialogDescription>{t.summary.regenerateBody(actions.methodAsk?.name ?? '')}</AlertDialogDescription>
          <div className="vt-dialog-actions">
            <AlertDialogCancel asChild>
              <Button variant="outline">{t.summary.cancel}</Button>
            </AlertDialogCancel>
            <AlertDialogAction asChild>
              <Button onClick={actions.confirmMethod}>{t.summary.regenerate}</Button>
            </AlertDialogAction>
          </div>
        </AlertDialogContent>
      </AlertDialog>
      <AlertDialog open={deleteAsk} onOpenChange={(o) => !actions.deleting && setDeleteAsk(o)}>
        <AlertDialogContent>
          <AlertDialogTitle>{t.deleteDialog.title}</AlertDialogTitle>
          <AlertDialogDescription>{t.deleteDialog.body}</AlertDialogDescription>
          <div className="vt-dialog-actions">
            <AlertDialogCancel asChild>
              <Button variant="outline" disabled={actions.deleting}>
                {t.deleteDialog.cancel}
              </Button>
            </AlertDialogCancel>
            <AlertDialogAction asChild>
              <Button
                className="vt-danger"
                disabled={actions.deleting}
                data-testid="confirm-delete"
                onClick={async (e) => {
                  e.preventDefault();
                  if (await actions.deleteSession()) setDeleteAsk(false);
                }}
              >
                {t.deleteDialog.confirm}
              </Button>
            </AlertDialogAction>
          </div>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}
