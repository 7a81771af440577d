// How much the therapist talks: the average, and the clients above and below the usual band.
import { useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import type { ClientSpeech, PeriodInsights } from '../lib/aggregate';
import { roundHalfEven } from '../lib/round';
import { speechBarWidth } from '../lib/view';
import { Block, shortDate } from './parts';

export function SpeechBlock({ p, strings, locale, nameOf }: { p: PeriodInsights; strings: Strings; locale: string; nameOf: (id: string | null) => string }) {
  const S = strings.insights;
  const [open, setOpen] = useState<string | null>(null);
  const sp = p.speech;
  const chosen = [...sp.more, ...sp.less].find((c) => c.clientId === open) ?? null;
  const chips = (title: string, list: ClientSpeech[], kind: string) =>
    list.length ? (
      <div className="vt-ins-chips" data-testid={`insights-speech-${kind}`}>
        <span className="vt-ins-chips-title">{title}</span>
        {list.map((c) => (
          <Button key={c.clientId} size="small" variant={open === c.clientId ? 'solid' : 'outline'} aria-pressed={open === c.clientId} onClick={() => setOpen(open === c.clientId ? null : c.clientId)}>
            {nameOf(c.clientId)} · {c.mean}%
          </Button>
        ))}
      </div>
    ) : null;
  const noChips = sp.more.length === 0 && sp.less.length === 0;
  return (
    <Block id="speech" title={S.speechTitle} state={p.readiness.speech} strings={strings} subtitle={sp.average != null ? S.speechAverage(sp.average) : null}>
      {chips(S.moreThanUsual, sp.more, 'more')}
      {chips(S.lessThanUsual, sp.less, 'less')}
      {noChips && p.counts.usableClients >= 2 && sp.clients.length < 2 ? <p className="vt-ins-note">{S.speechNeedSessions}</p> : null}
      {chosen ? (
        <div className="vt-ins-card" data-testid="insights-speech-card">
          <h3>{nameOf(chosen.clientId)}</h3>
          <ul className="vt-ins-speech-bars">
            {chosen.sessions.map((s) => (
              <li key={s.id}>
                <span className="vt-ins-speech-date">{shortDate(locale, s.date)}</span>
                <span className="vt-ins-speech-track">
                  <span className="vt-ins-speech-bar" style={{ width: `${speechBarWidth(s.share)}%` }} />
                  <span className="vt-ins-speech-mark" style={{ left: `${speechBarWidth(chosen.mean)}%` }} aria-hidden="true" />
                </span>
                <span className="vt-ins-speech-share">{roundHalfEven(s.share)}%</span>
              </li>
            ))}
          </ul>
          <p className="vt-ins-note">{S.clientAverage(chosen.mean)}</p>
        </div>
      ) : null}
    </Block>
  );
}
