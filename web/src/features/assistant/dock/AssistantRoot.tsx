// The assistant on a page: the dock (character button, input line, notice strip) and the dialog
// panel in its floating, pinned, embedded or inline mode, over the page's conversation store.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { ChevronDown, History, Mic, PanelRight, PanelBottom, Plus, X } from 'lucide-react';
import { deliverTo } from '../dictation/pushToTalk';
import { modelDownloading } from '../dictation/model';
import { ModelDownload, ModelRing } from '../dictation/ModelViews';
import { dictationEnabled, usePushToTalk } from '../dictation/usePushToTalk';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { track } from '@/analytics';
import { flagOn, useFlagOn } from '@/analytics/flags';
import { readLocal, writeLocal } from '@/lib/storage';
import { isDesktopShell } from '@/desktop';
import { LevelMeter } from '@/features/recordingView';
import { Button } from '@/ui/Button';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuSeparator, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import type { Scope } from '../commands/types';
import type { Citation } from '../conversation/answer';
import { MessageList, useConversation, type ConversationViewProps } from '../conversation/ConversationView';
import { showsThinkDeeper } from '../conversation/NoteCheckCard';
import type { ConversationStore, Message } from '../conversation/store';
import type { ThreadGroups, ThreadRow } from '../conversation/threads';
import { Character } from './Character';
import { bodyGlyph, hoverGlyph, moodFor, type Mood } from './character';
import { GLYPH_MS, noticeWins, toastGlyph, toastMood, type NoticeKind } from '../strip/view';
import { StripLine, useStripEntry, useStripHost } from './StripLine';
import { InputMenu, PresetEditor, dockMenu } from './InputMenus';
import { applyMention, type MentionClient } from './mentions';
import { showToast } from '@/lib/toast';
import { answerAfterNote, type AfterNoteAnswer } from './sessionHooks';
import { NewsPanelHost } from '../news/NewsPanelHost';
import { PracticeSurveyPanel } from '../news/PracticeSurveyPanel';
import { ProductQuestionPanel } from '../news/ProductQuestionPanel';
import { cityFromZone } from '../news/survey';
import { useDockNews } from '../news/useNewsEffect';
import type { MenuEntry, OwnRecipe } from '../conversation/recipes';
import { HEIGHT_DEFAULT, HEIGHT_KEY, PANEL_KEY, buttonLabel, clampHeight, placeholder, readHeight, readPanel, squeezes, PINNED_WIDTH, type PanelLayout } from './panel';

export interface AssistantRootProps {
  store: ConversationStore;
  strings: VaxoStrings;
  /** The chat window's dialog: no dock button, the page's lead and sub-line, a collapse button. */
  embedded?: boolean;
  inline?: boolean;
  lead?: ReactNode;
  subLine?: ReactNode;
  /** Other clients the scope menu offers. */
  clients?: { id: string; name: string }[];
  /** The client recap preset: opens the recap editor for the scope. */
  clientRecap?: (scope: Scope) => void;
  /** The supervision prep preset: starts the supervision run for the scope. */
  supervision?: (scope: Scope, title: string) => void;
  /** The warning under a supervision answer's text. */
  supervisionTexts?: ConversationViewProps['supervision'];
  /** The step texts of an answer in progress. */
  stepTexts?: ConversationViewProps['steps'];
  /** Carries out an in-app path (a citation, a client page). */
  navigate: (path: string) => void;
  openLink: (href: string) => void;
  renderOther?: (m: Message) => ReactNode;
  /** The command cards' life and texts. */
  actions?: ConversationViewProps['actions'];
}

const INPUT_MAX = 1_000;
/** The dock given no client list. */
const NO_CLIENTS: readonly { id: string; name: string }[] = [];
const isMac = () => typeof navigator !== 'undefined' && /Mac|iPhone|iPad/.test(navigator.platform || navigator.userAgent);
/** The main window's page beside its sidebar; without it the page is the whole window. */
const PAGE_AREA = '.vt-frame-content';
const SAFE_TARGETS = '.vx-dock, .vx-dialog, [role="menu"], [role="dialog"], [role="listbox"], [data-radix-popper-content-wrapper], .vx-selection-bar';

function scopeText(scope: Scope | null, d: VaxoStrings['dock']): string {
  if (!scope) return d.noClient;
  if (scope.kind === 'practice') return d.wholePractice;
  if (scope.kind === 'session') return d.aboutSession;
  return d.clientAll(scope.clientName);
}

function usePanel(enabled: boolean) {
  const [layout, setLayout] = useState<PanelLayout>(() => readPanel(typeof window === 'undefined' ? null : readLocal(PANEL_KEY), typeof window === 'undefined' ? 0 : window.innerWidth));
  const [height, setHeight] = useState(() => (typeof window === 'undefined' ? HEIGHT_DEFAULT : readHeight(readLocal(HEIGHT_KEY))));
  const store = useCallback(
    (next: PanelLayout) => {
      setLayout(next);
      if (enabled) writeLocal(PANEL_KEY, JSON.stringify(next));
    },
    [enabled],
  );
  return { layout, setLayout: store, height, setHeight };
}

function HistoryMenu({ store, d }: { store: ConversationStore; d: VaxoStrings['dock'] }) {
  const [groups, setGroups] = useState<ThreadGroups | null | 'loading'>('loading');
  const load = () => {
    setGroups('loading');
    void store.history().then(setGroups);
  };
  const pick = (row: ThreadRow) => void store.openStored(row, null, true);
  const section = (title: string, rows: ThreadRow[]) =>
    rows.length ? (
      <>
        <DropdownMenuLabel>{title}</DropdownMenuLabel>
        {rows.map((r) => (
          <DropdownMenuItem key={r.id} onSelect={() => pick(r)}>
            {r.title}
          </DropdownMenuItem>
        ))}
      </>
    ) : null;
  return (
    <DropdownMenu onOpenChange={(o) => o && load()}>
      <DropdownMenuTrigger asChild>
        <Button variant="ghost" size="small" aria-label={d.history} title={d.history}>
          <History size={16} aria-hidden />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end" className="vx-menu">
        <DropdownMenuLabel>{d.history}</DropdownMenuLabel>
        {groups === 'loading' ? (
          <DropdownMenuItem disabled>{d.historyLoading}</DropdownMenuItem>
        ) : groups === null ? (
          <DropdownMenuItem disabled>{d.historyFailed}</DropdownMenuItem>
        ) : !groups.today.length && !groups.week.length && !groups.earlier.length ? (
          <DropdownMenuItem disabled>{d.historyEmpty}</DropdownMenuItem>
        ) : (
          <>
            {section(d.today, groups.today)}
            {section(d.thisWeek, groups.week)}
            {section(d.earlier, groups.earlier)}
          </>
        )}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function ScopeMenu({ store, d, clients, practice }: { store: ConversationStore; d: VaxoStrings['dock']; clients: { id: string; name: string }[]; practice: boolean }) {
  const state = useConversation(store);
  const scope = store.effectiveScope();
  const screen = state.screen.scope;
  const text = scopeText(scope, d);
  const here = screen && screen.kind !== 'practice' ? screen.clientId : null;
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button variant="ghost" size="small" className="vx-scope" aria-label={d.scopeButton(text)}>
          <span>{text}</span>
          <ChevronDown size={14} aria-hidden />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent className="vx-menu">
        {screen?.kind === 'session' ? <DropdownMenuItem onSelect={() => store.pickScope(screen, 'menu')}>{d.aboutSession}</DropdownMenuItem> : null}
        {screen && screen.kind !== 'practice' && state.screen.surface !== 'home' ? (
          <DropdownMenuItem onSelect={() => store.pickScope({ kind: 'client', clientId: screen.clientId, clientName: screen.clientName }, 'menu')}>{d.clientAll(screen.clientName)}</DropdownMenuItem>
        ) : null}
        {practice ? <DropdownMenuItem onSelect={() => store.pickScope({ kind: 'practice' }, 'menu')}>{d.wholePractice}</DropdownMenuItem> : null}
        {clients.some((c) => c.id !== here) ? <DropdownMenuSeparator /> : null}
        {clients
          .filter((c) => c.id !== here)
          .map((c) => (
            <DropdownMenuItem key={c.id} onSelect={() => store.pickScope({ kind: 'client', clientId: c.id, clientName: c.name }, 'menu')}>
              {c.name}
            </DropdownMenuItem>
          ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

export function AssistantRoot(p: AssistantRootProps) {
  const on = useFlagOn('vantor-ask');
  return on ? <AssistantSurface {...p} /> : null;
}

function AssistantSurface(p: AssistantRootProps) {
  const { store, strings } = p;
  const d = strings.dock;
  const state = useConversation(store);
  const practiceOn = useFlagOn('vantor-ask-global');
  const commandsOn = useFlagOn('vantor-ask-commands');
  const scheduleOn = useFlagOn('vantor-schedule');
  const docked = !p.embedded && !p.inline;
  const panel = usePanel(docked);
  const strip = useStripHost(strings.strip, docked);
  const entry = useStripEntry(strip);
  const { survey, questions } = useDockNews({ enabled: docked, store, strip, strings: strings.news, invite: strings.invite, survey: strings.survey, tour: strings.waitTour, navigate: p.navigate, practiceScope: practiceOn, scheduleOn, clients: p.clients ?? NO_CLIENTS });
  const glyphNow = useGlyphClock(entry);
  const [hover, setHover] = useState(false);
  const [focused, setFocused] = useState(false);
  const inputRef = useRef<HTMLTextAreaElement>(null);
  const toggleRef = useRef<HTMLButtonElement>(null);
  // A panel opened from the strip closes after its button went away: the dock takes focus.
  const dockFocus = () => (inputRef.current && !inputRef.current.disabled ? inputRef.current : toggleRef.current);
  const [trackEl, setTrackEl] = useState<HTMLDivElement | null>(null);
  const busy = store.busy();
  const scope = store.effectiveScope();
  const open = state.open || !!p.inline;
  const mode = p.embedded ? 'embedded' : p.inline ? 'inline' : panel.layout.mode === 'pinned' ? 'pinned' : 'floating';

  // The stored open flag comes back at mount; later changes are stored with the layout.
  const restored = useRef(false);
  useEffect(() => {
    if (!docked || restored.current) return;
    restored.current = true;
    store.restoreOpen(panel.layout.open);
  }, [docked, store, panel.layout.open]);
  useEffect(() => {
    if (!docked || !restored.current || state.open === panel.layout.open) return;
    panel.setLayout({ ...panel.layout, open: state.open });
  }, [docked, state.open, panel]);

  // A pinned panel squeezes the page when the page keeps its full layout beside it, else covers it.
  const side = docked && state.open && panel.layout.mode === 'pinned';
  const [covers, setCovers] = useState(false);
  useEffect(() => {
    const root = document.documentElement;
    if (!side) return;
    let content: HTMLElement | null = null;
    const apply = () => {
      const now = root.hasAttribute('data-vaxo-pinned');
      const box = content?.isConnected ? content.getBoundingClientRect() : null;
      const width = box ? box.width : root.clientWidth - (now ? PINNED_WIDTH : 0);
      const squeeze = squeezes(width, now);
      if (squeeze !== now) root.toggleAttribute('data-vaxo-pinned', squeeze);
      root.style.setProperty('--vx-page-left', `${box ? box.left : 0}px`);
      setCovers(!squeeze);
    };
    // The page area may mount after the dock and is replaced between views; its size follows the sidebar.
    const sized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(apply);
    const find = () => {
      if (content?.isConnected) return;
      const next = document.querySelector<HTMLElement>(PAGE_AREA);
      if (next === content) return;
      if (content) sized?.unobserve(content);
      content = next;
      if (next) sized?.observe(next);
      apply();
    };
    const mounted = typeof MutationObserver === 'undefined' ? null : new MutationObserver(find);
    mounted?.observe(document.body, { childList: true, subtree: true });
    root.setAttribute('data-vaxo-side', '');
    find();
    apply();
    window.addEventListener('resize', apply);
    return () => {
      mounted?.disconnect();
      sized?.disconnect();
      window.removeEventListener('resize', apply);
      root.removeAttribute('data-vaxo-pinned');
      root.removeAttribute('data-vaxo-side');
      root.style.removeProperty('--vx-page-left');
    };
  }, [side]);

  // Global handlers while the dock is mounted.
  useEffect(() => {
    if (p.inline) return;
    const online = () => store.setOnline(navigator.onLine);
    online();
    const onKey = (e: KeyboardEvent) => {
      if ((isMac() ? e.metaKey : e.ctrlKey) && !e.altKey && e.key.toLowerCase() === 'j') {
        e.preventDefault();
        store.openWithShortcut(docked);
        inputRef.current?.focus();
        return;
      }
      if (e.key === 'Escape' && store.get().open && document.activeElement !== inputRef.current && !e.defaultPrevented) {
        if (p.embedded || panel.layout.mode !== 'pinned') store.close();
      }
    };
    const onPress = (e: MouseEvent) => {
      if (!store.get().open || p.embedded || panel.layout.mode === 'pinned') return;
      const t = e.target as Element | null;
      if (t && t.closest(SAFE_TARGETS)) return;
      store.close();
    };
    window.addEventListener('online', online);
    window.addEventListener('offline', online);
    window.addEventListener('keydown', onKey);
    document.addEventListener('mousedown', onPress);
    return () => {
      window.removeEventListener('online', online);
      window.removeEventListener('offline', online);
      window.removeEventListener('keydown', onKey);
      document.removeEventListener('mousedown', onPress);
    };
  }, [store, docked, p.inline, p.embedded, panel.layout.mode]);

  useEffect(() => {
    store.setStrings({ reflectTitle: strings.check.reflectTitle, thinkDeeper: strings.check.thinkDeeper });
  }, [store, strings.check]);

  useEffect(() => {
    if (state.focusTick) inputRef.current?.focus();
  }, [state.focusTick]);

  const blocked = !state.online && !commandsOn;
  const [caret, setCaret] = useState(0);
  const [menuAt, setMenuAt] = useState(0);
  const [menuClosed, setMenuClosed] = useState<string | null>(null);
  const [editor, setEditor] = useState(false);
  const menu = menuClosed === state.draft ? null : dockMenu(state.draft, caret, scope, p.clients ?? [], state.recipes ?? [], strings.presets);
  const menuSize = menu ? (menu.kind === 'mention' ? menu.items.length : menu.items.length + 1) : 0;
  useEffect(() => {
    if (menu?.kind === 'presets') void store.loadRecipes();
  }, [menu?.kind, store]);
  useEffect(() => setMenuAt(0), [menu?.kind, menuSize]);

  const send = () => {
    const text = state.draft.trim();
    if (!text || blocked || busy || !(scope || commandsOn)) return;
    const waiting = state.recipeDraft;
    if (waiting) void store.send('', 'typed', { ref: { key: waiting.key, topic: text }, title: waiting.title });
    else void store.send(text, 'typed');
  };
  const pickClient = (c: MentionClient) => {
    if (menu?.kind !== 'mention') return;
    const next = applyMention(state.draft, menu.start, caret, c);
    store.pickScope({ kind: 'client', clientId: c.id, clientName: c.name }, 'mention');
    store.setDraft(next.draft);
    setCaret(next.caret);
    requestAnimationFrame(() => inputRef.current?.setSelectionRange(next.caret, next.caret));
  };
  const pickPreset = (e: MenuEntry) => {
    store.setDraft('');
    if ('own' in e.ref) {
      void store.send('', 'typed', { ref: e.ref, title: e.title });
      return;
    }
    const key = e.ref.key;
    if (key === 'client_recap' || key === 'supervision_prep') {
      if (scope && key === 'client_recap') p.clientRecap?.(scope);
      if (scope && key === 'supervision_prep') p.supervision?.(scope, e.title);
      if (key === 'client_recap') store.close();
      return;
    }
    if (e.needsTopic) store.setRecipeDraft({ key, title: e.title });
    else void store.send('', 'typed', { ref: { key }, title: e.title });
  };
  const deletePreset = async (r: OwnRecipe) => {
    const ok = await store.deleteRecipe(r.id);
    showToast(ok ? { title: strings.presets.deleted, color: 'positive' } : { title: strings.presets.deleteFailed, color: 'critical' });
  };
  const pickActive = () => {
    if (!menu) return false;
    if (menu.kind === 'mention') {
      const c = menu.items[menuAt];
      if (!c) return false;
      pickClient(c);
      return true;
    }
    const e = menu.items[menuAt];
    if (e) pickPreset(e);
    else {
      store.setDraft('');
      setEditor(true);
    }
    return true;
  };
  const onButton = () => {
    if (busy) store.stop();
    else if (state.draft.trim()) send();
    else if (state.open) store.close();
    else store.open('button');
  };
  const canSendNow = () => !store.busy() && !blocked && !!(store.effectiveScope() || commandsOn);
  const talk = usePushToTalk(docked && dictationEnabled(flagOn), inputRef, () => !store.busy() && !blocked, (text) => {
    const to = deliverTo(store.get().draft, canSendNow(), text);
    if ('send' in to) void store.send(to.send, 'dictated');
    else store.setDraft(to.draft);
  });
  // In a browser the speech leaves the device; the tooltip says where it goes.
  const micTip = isDesktopShell() ? strings.dictation.dictate : `${strings.dictation.dictate}\n${strings.dictation.browserNote}`;
  const lastAnswer = [...state.thread.messages].reverse().find((m) => m.role === 'vaxo');
  const flashMood: Mood | null = state.flash ? state.flash.emotion : null;
  // The offer after a ready note stands only while its session is on screen.
  const screenScope = state.screen.scope;
  const afterNote = state.afterNote && screenScope?.kind === 'session' && screenScope.sessionId === state.afterNote.sessionId ? state.afterNote : null;
  const noticeWaits = !!state.inline || state.unread || !!afterNote;
  const noticeKind: NoticeKind | null = state.open ? null : !state.online ? 'offline' : state.unread && lastAnswer ? 'ready' : afterNote ? 'afterNote' : null;
  const answerOffer = (answer: AfterNoteAnswer) => {
    if (!afterNote) return;
    const an = strings.afterNote;
    const muted = answerAfterNote({ store, storage: { get: readLocal, set: (k, v) => void writeLocal(k, v) }, now: () => Date.now(), recording: () => false, track }, afterNote, answer);
    if (answer === 'recap') p.navigate(`/sessions/${afterNote.sessionId}?share=client&from=vaxo_prompt`);
    if (answer !== 'dismiss' || !afterNote.recap) return;
    const name = screenScope?.kind === 'session' ? screenScope.clientName : '';
    if (muted === 'all') showToast({ title: an.mutedAll, message: an.mutedAllText });
    else if (muted === 'client') showToast({ title: an.mutedClient(name), message: an.mutedClientText });
    else showToast({ title: an.later(an.recapButton) });
  };
  const showNotice = noticeWins(noticeKind, entry?.view ?? null);
  const quiet = !busy && !state.draft && !state.flash && !open && !focused && !noticeWaits && !hover && state.online;
  const lent = entry && quiet && !showNotice ? entry : null;
  const mood = moodFor({
    online: state.online,
    answering: busy,
    draft: state.draft,
    flash: flashMood,
    open,
    inputFocused: focused,
    noticeWaits,
    hover,
    dictation: talk.phase === 'listening' ? 'listening' : talk.phase === 'processing' ? 'transcribing' : talk.error === 'empty' ? 'silence_error' : talk.error ? 'error' : 'idle',
    toast: lent ? toastMood(lent) : null,
  });
  const label = buttonLabel({ busy, draft: state.draft, open: state.open, unread: state.unread }, { stop: strings.dialog.stop, send: strings.dialog.send, collapse: d.collapse, unread: d.unreadOpen, open: d.openDialog });
  const shortcut = isMac() ? d.shortcutMac : d.shortcut;
  const ph = placeholder(
    { whatsNewVersion: null, blocked, presetWaiting: !!state.recipeDraft, fragment: !!state.fragment, openWithMessages: state.open && state.thread.messages.length > 0, scope },
    { whatsNew: d.phWhatsNew, unavailable: d.phUnavailable, presetTopic: d.phPresetTopic, fragment: d.phFragment, followUp: d.phFollowUp, practice: d.phPractice, session: d.phSession, client: d.phClient, none: d.phNone },
  );

  const openCitation = (_c: Citation, path: string | null) => {
    if (path) p.navigate(path);
  };

  const input = (
    <div className="vx-input-line">
      {menu ? (
        <InputMenu
          menu={menu}
          active={menuAt}
          strings={strings.presets}
          onPickClient={pickClient}
          onPickPreset={pickPreset}
          onNewPreset={() => {
            store.setDraft('');
            setEditor(true);
          }}
          onDeletePreset={(r) => void deletePreset(r)}
        />
      ) : null}
      {state.recipeDraft ? (
        <span className="vt-tag vx-preset-chip">{state.recipeDraft.title}</span>
      ) : null}
      <PresetEditor open={editor} scope={scope} strings={strings.presets} onClose={() => setEditor(false)} onSave={(r) => store.createRecipe(r)} />
      <textarea
        ref={inputRef}
        className="vx-input"
        aria-label={strings.dialog.inputLabel}
        placeholder={ph}
        rows={1}
        maxLength={INPUT_MAX}
        value={state.draft}
        disabled={blocked}
        onFocus={() => setFocused(true)}
        onBlur={() => setFocused(false)}
        onChange={(e) => {
          store.setDraft(e.target.value);
          setCaret(e.target.selectionStart ?? e.target.value.length);
          setMenuClosed(null);
        }}
        onSelect={(e) => setCaret(e.currentTarget.selectionStart ?? 0)}
        onKeyDown={(e) => {
          if (menu && menuSize && (e.key === 'ArrowDown' || e.key === 'ArrowUp')) {
            e.preventDefault();
            setMenuAt((i) => (i + (e.key === 'ArrowDown' ? 1 : menuSize - 1)) % menuSize);
            return;
          }
          if (menu && menuSize && (e.key === 'Tab' || (e.key === 'Enter' && !e.shiftKey)) && !e.nativeEvent.isComposing) {
            if (pickActive()) {
              e.preventDefault();
              return;
            }
          }
          if ((e.key === 'Escape' || e.key === 'Backspace') && !state.draft && state.recipeDraft) {
            e.preventDefault();
            store.setRecipeDraft(null);
            return;
          }
          if (e.key === 'Enter' && !e.shiftKey && !e.nativeEvent.isComposing) {
            e.preventDefault();
            send();
          } else if (e.key === 'Escape') {
            e.preventDefault();
            if (menu) setMenuClosed(state.draft);
            else if (state.draft) store.setDraft('');
            else {
              store.close();
              e.currentTarget.blur();
            }
          }
        }}
      />
      {!focused && !state.draft && !state.open && docked && talk.phase === 'idle' ? <kbd className="vt-kbd vx-key-hint">{shortcut}</kbd> : null}
      {docked && dictationEnabled(flagOn) ? (
        talk.phase === 'listening' ? (
          <Button variant="outline" size="small" className="vx-dictate-stop" onClick={talk.click}>
            {strings.dictation.stopAndSend}
          </Button>
        ) : state.draft ? (
          <Button variant="ghost" size="small" aria-label={strings.dictation.dictate} title={micTip} onClick={talk.click}>
            <Mic size={16} aria-hidden />
          </Button>
        ) : modelDownloading(talk.model) ? (
          <ModelRing pct={talk.model.pct} label={strings.dictation.modelReady(talk.model.pct)} onClick={talk.click} />
        ) : (
          <button type="button" className="vx-dictate-badge" title={micTip} onClick={talk.click}>
            {strings.dictation.dictate} <kbd className="vt-kbd">{strings.dictation.space}</kbd>
          </button>
        )
      ) : null}
    </div>
  );

  const character = (size: number) => (
    <Character
      mood={mood}
      size={size}
      glyph={bodyGlyph(busy, state.draft)}
      eyeGlyph={lastAnswer && lastAnswer.status === 'error' ? null : (hoverGlyph(hover, state.open, true) ?? (lent ? toastGlyph(lent, glyphNow) : null))}
      breathe={!open && !noticeWaits}
      lively
      trackIn={trackEl}
      idle
    />
  );

  const header = (
    <div className="vx-dialog-head">
      {p.embedded ? (
        <div className="vx-lead">
          {p.lead}
          <div className="vx-subline">{p.subLine}</div>
        </div>
      ) : p.inline ? null : (
        <ScopeMenu store={store} d={d} clients={p.clients ?? []} practice={practiceOn} />
      )}
      {p.inline ? null : (
        <div className="vx-head-actions">
          <HistoryMenu store={store} d={d} />
          {state.thread.messages.length ? (
            <Button variant="ghost" size="small" aria-label={d.newDialog} title={d.newDialog} onClick={() => store.newDialog()}>
              <Plus size={16} aria-hidden />
            </Button>
          ) : null}
          {docked ? (
            <Button
              variant="ghost"
              size="small"
              aria-label={panel.layout.mode === 'pinned' ? d.float : d.pin}
              title={panel.layout.mode === 'pinned' ? d.float : d.pin}
              onClick={() => {
                const next = panel.layout.mode === 'pinned' ? 'float' : 'pinned';
                panel.setLayout({ ...panel.layout, mode: next });
                track('vaxo_dock_mode_changed', { mode: next });
              }}
            >
              {panel.layout.mode === 'pinned' ? <PanelBottom size={16} aria-hidden /> : <PanelRight size={16} aria-hidden />}
            </Button>
          ) : null}
          {mode === 'floating' ? (
            <Button variant="ghost" size="small" aria-label={d.collapse} title={d.collapseEsc} onClick={() => store.close()}>
              <ChevronDown size={16} aria-hidden />
            </Button>
          ) : null}
        </div>
      )}
    </div>
  );

  const dialog = open ? (
    <section className="vx-dialog" data-mode={mode} data-covers={(mode === 'pinned' && covers) || undefined} aria-label={strings.dialog.inputLabel} style={mode === 'floating' ? { height: `${panel.height * 100}vh` } : undefined}>
      {mode === 'floating' ? <ResizeHandle title={d.resize} onHeight={(h, done) => {
        panel.setHeight(h);
        if (done) writeLocal(HEIGHT_KEY, String(h));
      }} /> : null}
      {header}
      <MessageList
        store={store}
        strings={strings.dialog}
        openLink={p.openLink}
        openCitation={openCitation}
        check={strings.check}
        renderOther={p.renderOther}
        actions={p.actions}
        supervision={p.supervisionTexts}
        steps={p.stepTexts}
      />
      {p.embedded || p.inline ? input : null}
      {showsThinkDeeper(store) ? (
        <div className="vx-chips vx-after-input">
          <Button variant="outline" size="small" onClick={() => void store.thinkDeeper()}>
            {strings.check.thinkDeeper}
          </Button>
        </div>
      ) : null}
    </section>
  ) : null;

  if (!docked) return dialog;

  const dz = strings.dictation;
  const talkError = talk.error ? { empty: [dz.emptyTitle, dz.emptyText], stt: [dz.sttTitle, dz.sttText], browser: [dz.browserTitle, dz.browserText] }[talk.error] : null;
  const notice = talk.phase !== 'idle' ? (
    <div className="vx-notice" data-tone={talk.phase === 'listening' ? 'critical' : 'neutral'} role="status">
      {talk.phase === 'listening' ? <span className="vx-rec-dot" aria-hidden /> : null}
      {talk.phase === 'processing' && modelDownloading(talk.model) ? (
        <ModelDownload pct={talk.model.pct} label={dz.downloadingModel} />
      ) : (
        <>
          <strong>{talk.phase === 'listening' ? dz.listening : dz.transcribing}</strong>
          {/* One canvas for both phases: while transcribing the wave stands still. */}
          <LevelMeter source={talk.levels} label={dz.listening} className="vx-dictation-wave" />
        </>
      )}
    </div>
  ) : talkError ? (
    <div className="vx-notice" data-tone="warning" role="alert">
      <strong>{talkError[0]}</strong> <span>{talkError[1]}</span>
      <Button variant="ghost" size="small" onClick={talk.dismiss}>
        {dz.close}
      </Button>
    </div>
  ) : !showNotice ? (
    entry ? <StripLine host={strip} entry={entry} strings={strings.strip} /> : null
  ) : noticeKind === 'offline' ? (
    <div className="vx-notice" data-tone="critical" role="status">
      <strong>{d.offlineTitle}</strong> <span>{d.offlineText}</span>
      <Button variant="ghost" size="small" onClick={() => store.setOnline(navigator.onLine)}>
        {d.retry}
      </Button>
    </div>
  ) : noticeKind === 'afterNote' && afterNote ? (
    <div className="vx-notice" data-tone="primary" role="status" data-testid="after-note-offer">
      <strong>{strings.afterNote.title}</strong>
      <span />
      {afterNote.recap ? (
        <Button variant="ghost" size="small" onClick={() => answerOffer('recap')}>
          {strings.afterNote.recap}
        </Button>
      ) : null}
      {afterNote.discuss ? (
        <Button variant="ghost" size="small" onClick={() => answerOffer('discuss')}>
          {strings.afterNote.discuss}
        </Button>
      ) : null}
      <Button variant="ghost" size="small" aria-label={strings.strip.dismiss} title={strings.strip.dismiss} onClick={() => answerOffer('dismiss')}>
        <X size={14} aria-hidden />
      </Button>
    </div>
  ) : noticeKind === 'ready' && lastAnswer && lastAnswer.role === 'vaxo' ? (
    <div className="vx-notice" data-tone="positive" role="status">
      <strong>{d.readyTitle}</strong> <span>«{lastAnswer.question}»</span>
      <Button variant="ghost" size="small" onClick={() => store.open('ready')}>
        {d.open}
      </Button>
    </div>
  ) : null;

  return (
    <>
      {dialog}
      {docked ? <NewsPanelHost store={store} strings={strings.news} navigate={p.navigate} practiceScope={practiceOn} scheduleOn={scheduleOn} /> : null}
      {docked ? <PracticeSurveyPanel survey={survey} strings={strings.survey} cityGuess={cityFromZone(Intl.DateTimeFormat().resolvedOptions().timeZone)} focusAfter={dockFocus} /> : null}
      {docked ? <ProductQuestionPanel questions={questions} strings={strings.ask} focusAfter={dockFocus} /> : null}
      <div className="vx-dock" ref={setTrackEl} data-open={state.open || undefined}>
        {notice}
        <div className="vx-dock-row">
          <button
            type="button"
            ref={toggleRef}
            className="vx-character-button"
            aria-label={label}
            title={!state.draft && !busy ? `${label} (${shortcut})` : label}
            data-dot={noticeWaits || undefined}
            onMouseEnter={() => setHover(true)}
            onMouseLeave={() => setHover(false)}
            onClick={onButton}
          >
            {character(40)}
          </button>
          {input}
        </div>
      </div>
    </>
  );
}

/** Re-renders when a toast's timed glyph runs out, so the eyes come back. */
function useGlyphClock(entry: { shownAt: number } | null): number {
  const [now, setNow] = useState(() => Date.now());
  const shownAt = entry?.shownAt ?? null;
  useEffect(() => {
    setNow(Date.now());
    if (shownAt === null) return;
    const timers = Object.values(GLYPH_MS)
      .map((ms) => shownAt + ms - Date.now())
      .filter((left) => left > 0)
      .map((left) => setTimeout(() => setNow(Date.now()), left + 5));
    return () => timers.forEach(clearTimeout);
  }, [shownAt]);
  return now;
}

function ResizeHandle({ title, onHeight }: { title: string; onHeight: (fraction: number, done: boolean) => void }) {
  return (
    <div
      className="vx-resize"
      role="separator"
      aria-orientation="horizontal"
      title={title}
      onDoubleClick={() => onHeight(HEIGHT_DEFAULT, true)}
      onPointerDown={(e) => {
        if (e.button !== 0) return;
        const el = e.currentTarget;
        el.setPointerCapture(e.pointerId);
        const at = (y: number) => clampHeight((window.innerHeight - y) / window.innerHeight);
        const move = (ev: PointerEvent) => onHeight(at(ev.clientY), false);
        const up = (ev: PointerEvent) => {
          onHeight(at(ev.clientY), true);
          el.removeEventListener('pointermove', move);
          el.removeEventListener('pointerup', up);
        };
        el.addEventListener('pointermove', move);
        el.addEventListener('pointerup', up);
      }}
    />
  );
}
