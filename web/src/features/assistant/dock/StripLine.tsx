// The dock's one-line toast strip: the current queued toast with its actions, paging and dismiss.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { ChevronRight, X } from 'lucide-react';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import { readLocal, writeLocal } from '@/lib/storage';
import { Button } from '@/ui/Button';
import { StripHost } from '../strip/host';
import { SoundCues } from '../strip/sounds';
import { BODY_COLOURS, stripTitle, toastTint } from '../strip/view';
import type { Entry } from '../strip/queue';

function audioContext(): AudioContext | null {
  return typeof AudioContext === 'undefined' ? null : new AudioContext();
}

/** One strip host for the dock's life: it takes the page's toasts while mounted. */
export function useStripHost(strings: VaxoStrings['strip'], enabled: boolean): StripHost {
  const [host] = useState(() => {
    const sounds = new SoundCues({ makeContext: audioContext, random: Math.random, now: () => Date.now(), storage: { get: readLocal, set: (k, v) => void writeLocal(k, v) } });
    return new StripHost({ now: () => Date.now(), play: (cue) => void sounds.play(cue), heldHeading: () => strings.held });
  });
  useEffect(() => (enabled ? host.register() : undefined), [host, enabled]);
  return host;
}

/** The current entry, re-read on every queue change. */
export function useStripEntry(host: StripHost): Entry | null {
  useSyncExternalStore(
    (cb) => host.subscribe(cb),
    () => host.version,
    () => 0,
  );
  return host.current();
}

export function StripLine({ host, entry, strings }: { host: StripHost; entry: Entry; strings: VaxoStrings['strip'] }) {
  const body = entry.view.body ? BODY_COLOURS[entry.view.body] : undefined;
  return (
    <div
      className="vx-notice vx-strip"
      data-tone={toastTint(entry)}
      data-kind={entry.view.kind}
      role={entry.view.kind === 'err' ? 'alert' : 'status'}
      style={body ? { borderLeftColor: body } : undefined}
      onMouseEnter={() => host.setHover(true)}
      onMouseLeave={() => host.setHover(false)}
    >
      <strong>{stripTitle(entry)}</strong>
      {entry.view.text ? <span>{entry.view.text}</span> : <span />}
      {entry.toast.card ? (
        <div className="vx-strip-card" data-testid="strip-card">
          <strong>{entry.toast.card.title}</strong>
          <ul>
            {entry.toast.card.lines.map((line, i) => (
              <li key={i}>{line}</li>
            ))}
          </ul>
        </div>
      ) : null}
      {entry.toast.actions?.map((a, i) => (
        <Button key={a.label} variant="ghost" size="small" onClick={() => host.runAction(entry.slot, i)}>
          {a.label}
        </Button>
      ))}
      {host.size() > 1 ? (
        <Button variant="ghost" size="small" aria-label={strings.next} title={strings.next} onClick={() => host.page()}>
          <ChevronRight size={14} aria-hidden />
        </Button>
      ) : null}
      <Button variant="ghost" size="small" aria-label={strings.dismiss} title={strings.dismiss} onClick={() => host.dismiss(entry.slot)}>
        <X size={14} aria-hidden />
      </Button>
    </div>
  );
}
