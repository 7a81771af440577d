// Push-to-talk in the dock: Space held anywhere but in a text field, or the microphone button.
import { useEffect, useRef, useState, type RefObject } from 'react';
import { dictationFlag, invoke, isDesktopShell, listenReady } from '@/desktop';
import { isBrowserRefusal } from './browserSpeech';
import { desktopSpeech } from './desktopSpeech';
import { DictationLevels, type LevelListener } from './levels';
import { DictationModel, type ModelState } from './model';
import { interfaceLanguage, pageBrowserSpeech, pageRecogniser } from './pageSpeech';
import { focusKind, PushToTalk, type TalkError, type TalkPhase } from './pushToTalk';

/** On-device dictation in the desktop program, the browser's recogniser elsewhere; each behind its flag. */
export function dictationEnabled(flag: (name: string) => boolean): boolean {
  if (typeof navigator === 'undefined') return false;
  if (!isDesktopShell()) return pageRecogniser() !== null && flag('vantor-dictation-web');
  return flag(dictationFlag(navigator.platform || navigator.userAgent));
}

export interface PushToTalkView {
  phase: TalkPhase;
  error: TalkError | null;
  click: () => void;
  dismiss: () => void;
  /** The microphone level while listening, for the live wave. */
  levels: (l: LevelListener) => () => void;
  /** The on-device model's download; always ready in a browser. */
  model: ModelState;
}

export function usePushToTalk(enabled: boolean, input: RefObject<HTMLTextAreaElement | null>, canStart: () => boolean, deliver: (text: string) => void): PushToTalkView {
  const [, setTick] = useState(0);
  const latest = useRef({ canStart, deliver });
  latest.current = { canStart, deliver };
  const [{ ptt, levels, model }] = useState(() => {
    const desktop = isDesktopShell();
    const model = new DictationModel(desktop);
    const gate = { listening: () => false };
    const levels = new DictationLevels(() => gate.listening());
    const ptt = new PushToTalk({
      speech: desktop ? desktopSpeech : pageBrowserSpeech(interfaceLanguage, (v) => levels.emit(v)),
      canStart: () => latest.current.canStart(),
      focus: () => focusKind(document.activeElement, input.current),
      modalOpen: () => !!document.querySelector('[role="dialog"][aria-modal="true"], [role="alertdialog"]'),
      // Only a browser's recognition service can refuse; on-device dictation cannot.
      isBrowserFailure: (e) => !desktop && isBrowserRefusal(e, navigator.onLine),
      deliver: (t) => latest.current.deliver(t),
      changed: () => setTick((n) => n + 1),
      now: () => Date.now(),
      setTimer: (fn, ms) => setTimeout(fn, ms),
      clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
    });
    gate.listening = () => ptt.phase === 'listening';
    return { ptt, levels, model };
  });
  useEffect(() => {
    if (!enabled) return;
    const desktop = isDesktopShell();
    const offModel = model.subscribe(() => setTick((n) => n + 1));
    // Listening before the preparation, so neither its first progress nor a level is missed.
    let alive = true;
    const offs: Array<() => void> = [];
    if (desktop) {
      const follow = (event: string, cb: (v: unknown) => void) => listenReady<unknown>(event, cb).catch(() => () => undefined);
      void Promise.all([follow('vantor-dictation-level', (v) => levels.emit(v)), follow('vantor-dictation-progress', (p) => model.progress(p))]).then((u) => {
        // Unmounted while subscribing: the listeners go at once and nothing is prepared.
        if (!alive) return u.forEach((off) => off());
        offs.push(...u);
        return invoke('dictation_prepare').catch(() => model.prepareFailed());
      });
    }
    const down = (e: KeyboardEvent) => {
      if (ptt.keyDown({ key: e.key, repeat: e.repeat, composing: e.isComposing, modifier: e.ctrlKey || e.metaKey || e.altKey || e.shiftKey })) e.preventDefault();
    };
    const up = (e: KeyboardEvent) => ptt.keyUp(e.key);
    const blur = () => ptt.blur();
    window.addEventListener('keydown', down);
    window.addEventListener('keyup', up);
    window.addEventListener('blur', blur);
    return () => {
      window.removeEventListener('keydown', down);
      window.removeEventListener('keyup', up);
      window.removeEventListener('blur', blur);
      alive = false;
      offs.splice(0).forEach((off) => off());
      offModel();
      ptt.dispose();
    };
  }, [enabled, ptt, levels, model]);
  return { phase: ptt.phase, error: ptt.error, click: () => ptt.click(), dismiss: () => ptt.dismissError(), levels: levels.subscribe, model: model.state };
}
