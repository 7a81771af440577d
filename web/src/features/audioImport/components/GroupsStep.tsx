// Step 2: the presumed clients with their sessions, to name, merge, skip and choose.
import { useEffect, useRef, useState } from 'react';
import { formatPlural, formatTemplate, type Locale, type Strings } from '@/i18n';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { DialogActions } from '@/ui/Dialog';
import type { Group, Grouping, SessionCandidate } from '../lib/grouping';
import { usePartPlayer } from './usePartPlayer';

const CHIPS_SHOWN = 3;
const MERGED_NOTE_MS = 2_500;

export interface GroupsStepProps {
  strings: Strings;
  locale: Locale;
  grouping: Grouping;
  clients: { id: string; name: string }[];
  onChange: (g: Grouping) => void;
  onBack: () => void;
  onStart: () => void;
}

function weekdayName(locale: Locale, weekday: number): string {
  // 2023-01-01 was a Sunday.
  return new Intl.DateTimeFormat(locale, { weekday: 'long' }).format(new Date(2023, 0, 1 + weekday));
}
function timeText(minutes: number): string {
  return `${String(Math.floor(minutes / 60)).padStart(2, '0')}:${String(minutes % 60).padStart(2, '0')}`;
}
function chipDate(locale: Locale, s: SessionCandidate): string {
  return new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'short', year: 'numeric' }).format(new Date(s.startMs));
}

export function GroupsStep({ strings, locale, grouping, clients, onChange, onBack, onStart }: GroupsStepProps) {
  const t = strings.importHistory;
  const [showRest, setShowRest] = useState(false);
  const [expanded, setExpanded] = useState<Set<string>>(new Set());
  const [focused, setFocused] = useState<string | null>(null);
  const [merged, setMerged] = useState<{ id: string; name: string } | null>(null);
  const player = usePartPlayer();
  const mergedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (mergedTimer.current && clearTimeout(mergedTimer.current)), []);

  const update = (id: string, patch: Partial<Group>) =>
    onChange({ ...grouping, groups: grouping.groups.map((g) => (g.id === id ? { ...g, ...patch } : g)) });
  const toggle = (sid: string) => {
    const selected = new Set(grouping.selected);
    if (selected.has(sid)) selected.delete(sid);
    else selected.add(sid);
    onChange({ ...grouping, selected });
  };
  const mergeInto = (target: Group, other: Group) => {
    const sessions = [...target.sessions, ...other.sessions].sort((a, b) => b.startMs - a.startMs);
    const rest = new Set(grouping.rest);
    rest.delete(other.id);
    if (sessions.some((s) => grouping.selected.has(s.id))) rest.delete(target.id);
    onChange({
      ...grouping,
      rest,
      groups: grouping.groups.filter((g) => g.id !== other.id).map((g) => (g.id === target.id ? { ...g, sessions, name: g.name || other.name, named: true } : g)),
    });
    setMerged({ id: target.id, name: other.name });
    if (mergedTimer.current) clearTimeout(mergedTimer.current);
    mergedTimer.current = setTimeout(() => setMerged(null), MERGED_NOTE_MS);
  };

  const real = grouping.groups.filter((g) => !g.notSession);
  const main = real.filter((g) => !g.skipped && !grouping.rest.has(g.id));
  const rest = real.filter((g) => !g.skipped && grouping.rest.has(g.id));
  const skipped = real.filter((g) => g.skipped);
  const notSessions = grouping.groups.filter((g) => g.notSession);
  const chosen = real
    .filter((g) => !g.skipped)
    .flatMap((g) => g.sessions)
    .filter((s) => grouping.selected.has(s.id) && !grouping.duplicates.has(s.id)).length;

  const reason = (g: Group): string => {
    const n = g.sessions.length;
    const minutes = Math.round((g.sessions[0]?.durationSeconds ?? 0) / 60);
    switch (g.notSession) {
      case 'short':
        return formatTemplate(t.reasonShort, { minutes });
      case 'long':
        return formatTemplate(t.reasonLong, { hours: Math.floor(minutes / 60), minutes: minutes % 60 });
      case 'group':
        return formatTemplate(t.reasonGroup, { count: g.participants || n });
      case 'supervision':
        return t.reasonSupervision;
      default:
        return t.reasonOwnTherapy;
    }
  };

  const card = (g: Group) => {
    const open = expanded.has(g.id);
    const picked = g.sessions.filter((s) => grouping.selected.has(s.id));
    const shown = open ? g.sessions : g.sessions.slice(0, CHIPS_SHOWN);
    const lower = g.name.trim().toLowerCase();
    const clientHits = clients.filter((c) => !lower || c.name.toLowerCase().includes(lower)).slice(0, 5);
    const groupHits = real.filter((o) => o.id !== g.id && o.name && (!lower || o.name.toLowerCase().includes(lower))).slice(0, 5);
    const missing = g.name.trim() ? null : g.slot && g.sessions.length > 1 ? formatTemplate(t.everySlot, { weekday: weekdayName(locale, g.slot.weekday), time: timeText(g.slot.minutes) }) : t.noName;
    const joined = picked.some((s) => s.parts.length > 1);
    return (
      <li key={g.id} className="vt-import-group" data-testid="import-group">
        <div className="vt-import-group-head">
          <Avatar name={g.name || '?'} />
          <div className="vt-import-name">
            <input
              aria-label={t.clientName}
              placeholder={t.clientName}
              value={g.name}
              onFocus={() => setFocused(g.id)}
              onBlur={() => setTimeout(() => setFocused((f) => (f === g.id ? null : f)), 150)}
              onChange={(e) => update(g.id, { name: e.target.value, named: true, clientId: null })}
            />
            {focused === g.id ? (
              <div className="vt-import-suggest" role="listbox" aria-label={t.clientName}>
                {clientHits.length > 0 ? <span className="vt-import-suggest-title">{t.yourClients}</span> : null}
                {clientHits.map((c) => (
                  <button key={c.id} type="button" role="option" aria-selected={g.clientId === c.id} onMouseDown={() => update(g.id, { name: c.name, clientId: c.id, named: true })}>
                    {c.name}
                  </button>
                ))}
                {groupHits.length > 0 ? <span className="vt-import-suggest-title">{t.fromRecordings}</span> : null}
                {groupHits.map((o) => (
                  <button key={o.id} type="button" role="option" aria-selected={false} onMouseDown={() => mergeInto(g, o)}>
                    {o.name}
                  </button>
                ))}
                {g.name.trim() && !clients.some((c) => c.name.toLowerCase() === lower) ? (
                  <button type="button" role="option" aria-selected={false} onMouseDown={() => update(g.id, { clientId: null, named: true })}>
                    {formatTemplate(t.addClient, { name: g.name.trim() })}
                  </button>
                ) : null}
              </div>
            ) : null}
            {merged?.id === g.id ? <span className="vt-import-note">{formatTemplate(t.mergedWith, { name: merged.name })}</span> : null}
            {g.clientId ? <span className="vt-import-note">{t.alreadyIn}</span> : null}
            {missing ? <span className="vt-import-note">{missing}</span> : null}
          </div>
          <Button variant="ghost" size="small" onClick={() => update(g.id, { skipped: true })}>
            {t.skip}
          </Button>
        </div>
        <ul className="vt-import-chips">
          {shown.map((s) => {
            const duplicate = grouping.duplicates.has(s.id);
            const on = grouping.selected.has(s.id) && !duplicate;
            const playing = player.playing === s.id;
            return (
              <li key={s.id} className="vt-chip" data-selected={on ? 'true' : undefined} data-duplicate={duplicate ? 'true' : undefined}>
                <span>{chipDate(locale, s)}</span>
                <button type="button" aria-label={playing ? t.pause : t.play} onClick={() => void player.toggle(s)}>
                  {playing ? '❚❚' : '▶'}
                </button>
                <button type="button" disabled={duplicate} aria-pressed={on} aria-label={on ? t.remove : t.add} onClick={() => toggle(s.id)}>
                  {on ? '✓' : '+'}
                </button>
              </li>
            );
          })}
        </ul>
        {g.sessions.length > CHIPS_SHOWN ? (
          <button type="button" className="vt-link-button" onClick={() => setExpanded((x) => new Set(open ? [...x].filter((i) => i !== g.id) : [...x, g.id]))}>
            {open ? t.collapse : formatTemplate(t.more, { count: g.sessions.length - CHIPS_SHOWN })}
          </button>
        ) : null}
        {picked.length === 0 && !open && g.sessions.length <= CHIPS_SHOWN ? (
          <button type="button" className="vt-link-button" onClick={() => setExpanded((x) => new Set([...x, g.id]))}>
            {t.chooseSessions}
          </button>
        ) : null}
        {g.sessions.some((s) => grouping.duplicates.has(s.id)) ? <p className="vt-import-note">{t.duplicateNote}</p> : null}
        {joined ? <p className="vt-import-note">{t.joinedNote}</p> : null}
      </li>
    );
  };

  return (
    <>
      <ul className="vt-import-groups">{main.map(card)}</ul>
      {rest.length > 0 ? (
        <section className="vt-import-rest">
          <button type="button" className="vt-link-button" aria-expanded={showRest} onClick={() => setShowRest((v) => !v)}>
            {formatTemplate(t.restTitle, { clients: rest.length, recordings: rest.reduce((n, g) => n + g.sessions.length, 0) })} {showRest ? t.hide : t.show}
          </button>
          {showRest ? <ul className="vt-import-groups">{rest.map(card)}</ul> : null}
        </section>
      ) : null}
      {skipped.length > 0 ? (
        <section className="vt-import-rest">
          <h4>{t.skipped}</h4>
          {skipped.map((g) => (
            <p key={g.id}>
              {g.name || t.noName}{' '}
              <Button variant="ghost" size="small" onClick={() => update(g.id, { skipped: false })}>
                {t.restore}
              </Button>
            </p>
          ))}
        </section>
      ) : null}
      {notSessions.map((g) => (
        <section key={g.id} className="vt-import-rest" data-testid="import-not-session">
          <p>
            {g.sessions.length > 1
              ? formatTemplate(t.notSessionMany, { name: g.name || reason(g), count: g.sessions.length })
              : formatTemplate(t.notSessionOne, { name: g.name || reason(g) })}
          </p>
          <p className="vt-import-note">{reason(g)}</p>
          <Button variant="ghost" size="small" onClick={() => update(g.id, { notSession: null, named: !!g.name })}>
            {t.itsAClient}
          </Button>
        </section>
      ))}
      <DialogActions>
        <Button variant="ghost" onClick={onBack}>
          {t.back}
        </Button>
        <span className="vt-import-footer">{formatPlural(locale, chosen, t.selected)}</span>
        <Button disabled={chosen === 0} onClick={onStart}>
          {formatPlural(locale, chosen, t.bringIn)}
        </Button>
      </DialogActions>
    </>
  );
}
