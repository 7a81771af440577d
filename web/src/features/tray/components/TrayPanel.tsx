// The tray panel's card: header with menu, then one view (signed out, permission, recording, saved, picker).
import Head from 'next/head';
import { windowTitle } from '@/lib/routes';
import { lazy, Suspense, useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from 'react';
import { invokeQuiet, emit } from '@/desktop';
import { Settings, TriangleAlert, Pause, Play, Square } from 'lucide-react';
import { useLocale } from '@/i18n/useLocale';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { Digits, SuccessCheck } from '@/ui/Digits';
import { LazyTooltip } from '@/ui/LazyTooltip';
import { RecordingPicker, formatDuration, useClockSnapshot } from '@/features/recording';
import { LevelMeter } from '@/features/recordingView';
import { announceClientsChanged, createClientQuick, useSurfaceClients } from '@/features/clients';
import { canPromptPermission } from '@/features/permissions';
import { useTrayPanel } from '../lib/useTrayPanel';
import { useCardWindowSize } from '../lib/useCardWindowSize';

// Shown only after a press: the menu library stays out of the panel's first scripts.
const TrayMenu = lazy(() => import('./TrayMenu'));

export const TRAY_CLIENTS_PREFIX = 'vantor:tray-clients:v3:';
const OLD_TRAY_CLIENTS_KEY = 'vantor:tray-clients:v2';

export function TrayPanel() {
  const { strings: s } = useLocale();
  const t = s.tray;
  const panel = useTrayPanel();
  const list = useSurfaceClients(TRAY_CLIENTS_PREFIX, [OLD_TRAY_CLIENTS_KEY]);
  const clock = useClockSnapshot();
  const card = useRef<HTMLDivElement>(null);
  useCardWindowSize(card);
  const { state } = panel;
  const [creating, setCreating] = useState(false);
  const [menuWanted, setMenuWanted] = useState(false);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && !e.defaultPrevented) panel.hidePanel();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [panel]);

  const openApp = () => {
    panel.revealMain();
    panel.hidePanel();
  };
  const menuAction = (action: 'check_updates' | 'open_settings') => {
    openApp();
    void emit('vantor-menu-action', { action }).catch(() => undefined);
  };

  const menuButton = (press?: { onClick: () => void; onKeyDown: (e: ReactKeyboardEvent) => void }) => (
    <Button size="small" variant="ghost" aria-label={t.menu} aria-haspopup="menu" data-testid="tray-menu" {...press}>
      <Settings size={16} aria-hidden="true" />
    </Button>
  );

  const header = (
    <header className="vt-tray-header">
      <img src="/icon-32.png" alt="" width={20} height={20} />
      <span className="vt-tray-brand">Vantor</span>
      <LazyTooltip label={t.openApp}>
        <Button size="small" variant="ghost" onClick={openApp} data-testid="tray-open">
          {t.open}
        </Button>
      </LazyTooltip>
      {menuWanted ? (
        <Suspense fallback={menuButton()}>
          <TrayMenu
            trigger={menuButton()}
            items={[
              { label: t.checkUpdates, onSelect: () => menuAction('check_updates') },
              { label: t.settings, onSelect: () => menuAction('open_settings') },
              { label: t.quit, onSelect: () => void invokeQuiet('quit_app'), critical: true, testId: 'tray-quit' },
            ]}
          />
        </Suspense>
      ) : (
        menuButton({
          onClick: () => setMenuWanted(true),
          onKeyDown: (e: ReactKeyboardEvent) => {
            if (e.key === 'ArrowDown') setMenuWanted(true);
          },
        })
      )}
    </header>
  );

  let view;
  let viewName: string;
  if (list.signedIn === false) {
    viewName = 'signed-out';
    view = (
      <div className="vt-tray-view">
        <h2>{t.signedOutTitle}</h2>
        <p className="vt-muted">{t.signedOutBody}</p>
        <Button onClick={openApp}>{t.openApp}</Button>
      </div>
    );
  } else if (state.error === 'microphone' || state.error === 'screen') {
    viewName = 'permission';
    const canAsk = canPromptPermission(state.error, state.permissionStatus ?? 'unknown');
    view = (
      <div className="vt-tray-view" role="alert">
        <h2>{state.error === 'microphone' ? t.permissionMicTitle : t.permissionScreenTitle}</h2>
        <p className="vt-muted">{canAsk ? t.permissionPromptBody : t.permissionBody}</p>
        <Button onClick={() => void panel.fixPermission()} disabled={panel.fixing} data-testid="tray-permission-fix">
          {canAsk ? t.allowAccess : t.openSystemSettings}
        </Button>
        <Button variant="ghost" onClick={panel.back} data-testid="tray-permission-back">
          {t.back}
        </Button>
      </div>
    );
  } else if (state.phase === 'starting' || state.phase === 'recording' || state.phase === 'processing') {
    viewName = state.phase;
    const c = state.client;
    view = (
      <div className="vt-tray-view vt-tray-live">
        <div className="vt-tray-client">
          {c ? <Avatar name={c.label} colorKey={c.id} picture={c.avatar || null} size={24} /> : null}
          <span data-testid="tray-client">{c ? c.label : t.unassigned}</span>
        </div>
        {state.phase === 'processing' ? (
          <p className="vt-shimmer" data-testid="tray-processing">
            {t.processingLabel}
          </p>
        ) : (
          <div className="vt-tray-time" data-paused={panel.paused ? 'true' : 'false'}>
            <Digits value={formatDuration(clock.elapsedSeconds)} testId="tray-time" />
          </div>
        )}
        {state.phase === 'recording' ? <LevelMeter paused={panel.paused} label={t.levelLabel} /> : null}
        {state.phase === 'recording' && state.micSilent ? (
          <div className="vt-warning" role="alert" data-testid="tray-mic-silent">
            <TriangleAlert size={16} aria-hidden="true" />
            <strong>{t.micSilentTitle}</strong>
            <span>{t.micSilentBody}</span>
          </div>
        ) : null}
        {state.error === 'stopFailed' ? (
          <p className="vt-error" role="alert">
            {t.stopFailed}
          </p>
        ) : null}
        {state.phase !== 'processing' ? (
          <div className="vt-tray-controls">
            <Button variant="outline" onClick={panel.togglePause} disabled={state.phase !== 'recording'} data-testid="tray-pause">
              {panel.paused ? <Play size={18} aria-hidden="true" /> : <Pause size={18} aria-hidden="true" />}
              {panel.paused ? t.resumeRecording : t.pauseRecording}
            </Button>
            <Button onClick={() => void panel.stop()} disabled={panel.stopping} data-testid="tray-stop">
              <Square size={16} aria-hidden="true" />
              {t.stopRecording}
            </Button>
          </div>
        ) : null}
      </div>
    );
  } else if (state.phase === 'saved') {
    viewName = 'saved';
    view = (
      <div className="vt-tray-view">
        <SuccessCheck />
        <h2>{t.savedTitle}</h2>
        <p className="vt-muted">{t.savedHint}</p>
        {state.screenInterrupted ? (
          <div className="vt-warning" role="alert">
            <strong>{t.screenInterruptedTitle}</strong>
            <span>{t.screenInterruptedBody}</span>
          </div>
        ) : null}
        <Button onClick={panel.newRecording}>{t.newRecording}</Button>
      </div>
    );
  } else {
    viewName = 'idle';
    view = (
      <div className="vt-tray-view vt-tray-picker">
        {state.error === 'generic' || state.error === 'alreadyRecording' ? (
          <p className="vt-error" role="alert" data-testid="tray-start-error">
            {state.error === 'generic' ? t.startFailed : t.alreadyRecording}
          </p>
        ) : null}
        <RecordingPicker
          clients={list.signedIn === null ? null : list.clients}
          starting={list.signedIn === null || panel.starting}
          texts={{
            searchClients: t.searchPlaceholder,
            noClients: t.noClientsFound,
            record: s.meetingOverlay.record,
            newClient: s.meetingOverlay.newClient,
            newClientPlaceholder: s.meetingOverlay.newClientPlaceholder,
            addAndRecord: s.meetingOverlay.addAndRecord,
            clientSearchCandidate: s.meetingOverlay.clientSearchCandidate,
            startRecordingFor: s.meetingOverlay.startRecordingFor,
            addAndStartRecordingFor: s.meetingOverlay.addAndStartRecordingFor,
          }}
          onRecord={(c) => void panel.start(c)}
          createBusy={creating}
          onCreateClient={async (name) => {
            const sb = list.cloud();
            if (creating || !sb) return false;
            setCreating(true);
            try {
              const made = await createClientQuick(sb, name);
              if (!made) return false;
              list.add(made);
              announceClientsChanged();
              void panel.start(made);
              return true;
            } finally {
              setCreating(false);
            }
          }}
          onEscapeExhausted={panel.hidePanel}
          searchAutoFocus={false}
        />
      </div>
    );
  }

  return (
    <div className="vt-tray-card" ref={card} data-testid="tray-panel" data-view={viewName} data-phase={state.phase}>
      <Head>
        <title>{windowTitle(t.title)}</title>
      </Head>
      {header}
      {view}
    </div>
  );
}
