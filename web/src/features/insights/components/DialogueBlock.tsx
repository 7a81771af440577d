// How the therapist leads the dialogue: shares of the turn codes, notes against before and usual.
import { type ReactElement, useState } from 'react';
import type { Strings } from '@/i18n';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '@/ui/Select';
import type { Dialogue, PeriodInsights } from '../lib/aggregate';
import { type Mark, dialogueVerbs } from '../lib/marks';
import type { ShownCode } from '../lib/types';
import { beforeNote, usualNote } from '../lib/view';
import { Examples } from './Examples';
import { Block, shortDate } from './parts';

const ALL = 'all';

export function DialogueBlock(props: {
  p: PeriodInsights;
  strings: Strings;
  locale: string;
  clientId: string | null;
  onClient: (id: string | null) => void;
  nameOf: (id: string | null) => string;
  onMark: (m: Mark, reject: boolean) => Promise<boolean>;
}) {
  const { p, strings, locale, nameOf } = props;
  const S = strings.insights;
  const clientId = props.clientId ?? ALL;
  const [open, setOpen] = useState<ShownCode | null>(null);
  const byClient = [...p.dialogueByClient].sort((a, b) => b.sessions - a.sessions);
  const mine = byClient.find((c) => c.clientId === clientId) ?? null;
  const d: Dialogue = mine ?? p.dialogue;
  const verbs = dialogueVerbs(d.rows);
  const subtitle = d.turns
    ? [verbs.top.length ? S.mostOften(verbs.top.map((c) => S.verbs[c]).join(S.and)) : '', verbs.rare.length ? S.rarely(verbs.rare.map((c) => S.verbs[c]).join(S.or)) : ''].filter(Boolean).join(' ')
    : null;
  const picker = byClient.length ? (
    <Select value={clientId} onValueChange={(v) => props.onClient(v === ALL ? null : v)}>
      <SelectTrigger aria-label={S.clientLabel} data-testid="insights-dialogue-client">
        <SelectValue />
      </SelectTrigger>
      <SelectContent>
        <SelectItem value={ALL}>{S.allClients}</SelectItem>
        {byClient.map((c) => (
          <SelectItem key={c.clientId} value={c.clientId}>
            {nameOf(c.clientId)}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  ) : null;
  return (
    <Block id="dialogue" title={S.dialogueTitle} subtitle={subtitle} state={p.readiness.dialogue} strings={strings} aside={picker}>
      <svg className="vt-ins-stack" viewBox={`0 0 ${Math.max(1, d.rows.reduce((sum, r) => sum + r.share, 0))} 6`} preserveAspectRatio="none" role="img" aria-label={S.dialogueTitle}>
        {d.rows.reduce<{ x: number; parts: ReactElement[] }>(
          (acc, r) => {
            acc.parts.push(<rect key={r.code} x={acc.x} y={0} width={r.share} height={6} className={`vt-ins-code-${r.code}`} />);
            acc.x += r.share;
            return acc;
          },
          { x: 0, parts: [] },
        ).parts}
      </svg>
      <ul className="vt-ins-rows">
        {d.rows.map((r) => {
          const before = mine ? null : beforeNote(r.delta);
          const overall = p.dialogue.rows.find((o) => o.code === r.code);
          const usual = mine && overall ? usualNote(r.code, r.share, overall.share) : null;
          return (
            <li key={r.code} data-testid={`insights-code-${r.code}`}>
              <button type="button" className="vt-ins-row" aria-expanded={open === r.code} onClick={() => setOpen(open === r.code ? null : r.code)}>
                <span className={`vt-ins-dot vt-ins-code-${r.code}`} aria-hidden="true" />
                <span className="vt-ins-row-name">{S.codes[r.code]}</span>
                <span className="vt-ins-row-share">{r.share}%</span>
                <span className="vt-ins-row-per">{S.perSession(r.perSession)}</span>
                {before ? <span className="vt-ins-tag">{before === 'more' ? S.moreThanBefore : S.lessThanBefore}</span> : null}
                {usual ? <span className="vt-ins-tag">{usual === 'more' ? S.moreUsual : S.lessUsual}</span> : null}
              </button>
              {open === r.code ? (
                <Examples
                  strings={strings}
                  onMark={props.onMark}
                  quotes={r.examples.map((e) => ({ sessionId: e.sessionId, key: e.key, time: e.time, text: e.text, who: nameOf(e.clientId), date: shortDate(locale, e.date) }))}
                />
              ) : null}
            </li>
          );
        })}
      </ul>
    </Block>
  );
}
