import { useEffect, useSyncExternalStore } from 'react';
import { getUpdateController, setUpdaterLocale } from '../instance';
import { AUTO_INSTALL_TICK_MS, BACKGROUND_CHECK_MS } from '../lib/controller';
import { RUNNING_VERSION } from '@/lib/versions';
import { registerUpdateCheck } from '@/lib/updateCheck';
import { listen } from '@/desktop';
import { useLocale } from '@/i18n/useLocale';
import { Button } from '@/ui/Button';

/** Runs the update flow in the main window and shows the ready notice with its install action. */
export function Updater({ active }: { active: boolean }) {
  const { strings, isReady, locale } = useLocale();
  const ctl = getUpdateController();
  const state = useSyncExternalStore(
    (cb) => ctl.subscribe(cb),
    () => ctl.state,
    () => ctl.state,
  );

  useEffect(() => setUpdaterLocale(() => locale), [locale]);

  useEffect(() => {
    if (!active) return;
    void ctl.primeAudio();
    // The silent form answers with the text the assistant shows instead of a toast.
    const offCheck = registerUpdateCheck(async () => (await ctl.manualCheck(true)) ?? '');
    const offCapture = listen<unknown>('vantor-capture-event', (line) => ctl.onCaptureLine(line));
    const onUpload = (e: Event) => ctl.setUploadBusy(!!(e as CustomEvent<{ busy?: boolean }>).detail?.busy);
    window.addEventListener('vantor-recording-upload-busy', onUpload);
    const offUpload = listen<{ busy?: boolean }>('vantor-recording-upload-busy', (p) => ctl.setUploadBusy(!!p?.busy));
    const onFocus = () => {
      ctl.setFocused(true);
      void ctl.backgroundCheck(true);
    };
    const onBlur = () => ctl.setFocused(false);
    const onVisible = () => {
      if (document.visibilityState === 'visible') void ctl.backgroundCheck(true);
    };
    ctl.setFocused(document.hasFocus());
    window.addEventListener('focus', onFocus);
    window.addEventListener('blur', onBlur);
    document.addEventListener('visibilitychange', onVisible);
    const hourly = setInterval(() => void ctl.backgroundCheck(false), BACKGROUND_CHECK_MS);
    const auto = setInterval(() => void ctl.autoInstallTick(), AUTO_INSTALL_TICK_MS);
    return () => {
      offCheck();
      offCapture();
      offUpload();
      window.removeEventListener('vantor-recording-upload-busy', onUpload);
      window.removeEventListener('focus', onFocus);
      window.removeEventListener('blur', onBlur);
      document.removeEventListener('visibilitychange', onVisible);
      clearInterval(hourly);
      clearInterval(auto);
    };
  }, [active, ctl]);

  useEffect(() => {
    if (active && isReady) void ctl.startup(RUNNING_VERSION);
  }, [active, isReady, ctl]);

  if (!active) return null;
  if (state.kind === 'manual') {
    return (
      <div className="vt-update-notice" data-testid="update-notice" data-manual="true">
        <span>{strings.updater.available(state.version)}</span>
        <button type="button" className="vt-button vt-button-solid vt-button-small" onClick={() => ctl.openDownloadSite()}>
          {strings.updater.downloadAction}
        </button>
      </div>
    );
  }
  if (state.kind !== 'ready' && state.kind !== 'installing') return null;
  return (
    <div className="vt-update-notice" data-testid="update-notice" data-installing={state.kind === 'installing'}>
      <span>{strings.updater.noticeTitle(state.version)}</span>
      <Button size="small" disabled={state.kind === 'installing'} onClick={() => void ctl.install()}>
        {strings.updater.installAction}
      </Button>
    </div>
  );
}
