// Skills: the chosen skill's weeks in the period, their episodes, marks and retry.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Strings } from '@/i18n';
import { track } from '@/analytics';
import { readLocal, writeLocal } from '@/lib/storage';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Select, SelectContent, SelectGroup, SelectItem, SelectLabel, SelectTrigger, SelectValue } from '@/ui/Select';
import type { SkillsSource } from '../api/service';
import type { PeriodInsights } from '../lib/aggregate';
import { EpisodeCache, weeksSignature } from '../lib/episodeCache';
import { episodeTexts } from '../lib/excerpt';
import type { Episode } from '../lib/preview';
import { type SkillId, type WeekRecord, isSkillId, skillGroup, skillGroupsFor, skillsWithMinimumMet, statusOfTotals, timeLabel, totalsOf, weekChartTop, weekOpens, weeksOfPeriod } from '../lib/skills';
import { POLL_MS } from './useInsights';
import { BarChart, shortDate } from './parts';

export const SKILL_KEY = 'vantor.insights.skill';

type Weeks = { status: 'loading' } | { status: 'error' } | { status: 'loaded'; weeks: WeekRecord[] };
type Episodes = { status: 'loading' } | { status: 'error' } | { status: 'loaded'; list: Episode[] };

export function SkillsBlock(props: { p: PeriodInsights; strings: Strings; locale: string; source: SkillsSource; enabled: readonly SkillId[]; nameOf: (id: string | null) => string }) {
  const { p, strings, locale, source } = props;
  const S = strings.insights;
  const [methods, setMethods] = useState<string[] | 'failed' | null>(null);
  const [methodsAttempt, setMethodsAttempt] = useState(0);
  const [picked, setPicked] = useState<SkillId | null>(() => {
    const v = readLocal(SKILL_KEY);
    return isSkillId(v) ? v : null;
  });
  const [weeks, setWeeks] = useState<Weeks>({ status: 'loading' });
  const [attempt, setAttempt] = useState(0);
  const [week, setWeek] = useState<string | null>(null);
  const [episodes, setEpisodes] = useState<Episodes | null>(null);
  const cache = useRef(new EpisodeCache());
  // Weeks read ahead for the other skills, so that choosing one shows its chart at once.
  const weeksAhead = useRef(new Map<string, WeekRecord[]>());

  useEffect(() => {
    let live = true;
    source.methods().then(
      (m) => live && setMethods(m),
      () => live && setMethods('failed'),
    );
    return () => {
      live = false;
    };
  }, [source, methodsAttempt]);

  const visible = useMemo(() => skillsWithMinimumMet(props.enabled, Object.fromEntries(props.enabled.map((s) => [s, p.counts.usable]))), [props.enabled, p.counts.usable]);
  const groups = useMemo(() => (Array.isArray(methods) ? skillGroupsFor(methods, visible) : []), [methods, visible]);
  const all = groups.flatMap((g) => g.skills);
  const skill = picked && all.includes(picked) ? picked : (all[0] ?? null);

  useEffect(() => {
    if (!skill) return;
    let live = true;
    const ahead = weeksAhead.current.get(`${skill}|${p.from}|${p.to}`);
    if (ahead) setWeeks({ status: 'loaded', weeks: ahead });
    source.weeks(skill, skillGroup(skill), p.from, p.to).then(
      (rows) => live && setWeeks({ status: 'loaded', weeks: weeksOfPeriod(p.from, p.to, rows) }),
      () => live && setWeeks({ status: 'error' }),
    );
    return () => {
      live = false;
    };
  }, [source, skill, p.from, p.to, attempt]);

  // In idle time: the other skills' weeks, and the chosen skill's episodes when a week has findings.
  const shownWeeks = weeks.status === 'loaded' ? weeks.weeks : null;
  const others = all.filter((s) => s !== skill).join(',');
  useEffect(() => {
    if (!skill || !shownWeeks) return;
    let live = true;
    const run = () => {
      for (const other of others ? (others.split(',') as SkillId[]) : []) {
        source.weeks(other, skillGroup(other), p.from, p.to).then(
          (rows) => live && weeksAhead.current.set(`${other}|${p.from}|${p.to}`, weeksOfPeriod(p.from, p.to, rows)),
          // A failed read ahead is read again, and reported, when the skill is chosen.
          () => undefined,
        );
      }
      const sig = weeksSignature(shownWeeks);
      if (shownWeeks.some((w) => w.found > 0) && !cache.current.get(skill, p.period, sig)) {
        source.episodes(skill, p.from, p.to).then(
          (got) => live && cache.current.set(skill, p.period, sig, got),
          () => undefined,
        );
      }
    };
    const idle = typeof window !== 'undefined' && 'requestIdleCallback' in window ? window.requestIdleCallback(run, { timeout: 1500 }) : null;
    const timer = idle === null ? setTimeout(run, 200) : null;
    return () => {
      live = false;
      if (idle !== null) window.cancelIdleCallback(idle);
      if (timer !== null) clearTimeout(timer);
    };
  }, [source, skill, others, shownWeeks, p.from, p.to, p.period]);

  const analyzing = weeks.status === 'loaded' && totalsOf(weeks.weeks).analyzing > 0;
  useEffect(() => {
    if (!analyzing) return;
    const timer = setTimeout(() => setAttempt((n) => n + 1), POLL_MS);
    return () => clearTimeout(timer);
  }, [analyzing, weeks]);

  const loadEpisodes = useCallback(
    (s: SkillId, list: WeekRecord[]) => {
      const sig = weeksSignature(list);
      const hit = cache.current.get(s, p.period, sig);
      if (hit) {
        setEpisodes({ status: 'loaded', list: hit });
        return;
      }
      setEpisodes({ status: 'loading' });
      source.episodes(s, p.from, p.to).then(
        (got) => {
          cache.current.set(s, p.period, sig, got);
          setEpisodes({ status: 'loaded', list: got });
        },
        () => setEpisodes({ status: 'error' }),
      );
    },
    [source, p.period, p.from, p.to],
  );

  if (methods === 'failed') {
    return (
      <section className="vt-ins-block" data-testid="insights-skills">
        <h2>{S.skillsTitle}</h2>
        <div className="vt-ins-gate">
          <p>{S.skillFailed}</p>
          <Button
            size="small"
            variant="outline"
            onClick={() => {
              setMethods(null);
              setMethodsAttempt((n) => n + 1);
            }}
          >
            {S.retry}
          </Button>
        </div>
      </section>
    );
  }
  if (!methods || groups.length === 0 || !skill) return null;
  const choose = (v: string) => {
    if (!isSkillId(v)) return;
    writeLocal(SKILL_KEY, v);
    setPicked(v);
    setWeek(null);
    setEpisodes(null);
    setWeeks({ status: 'loading' });
    track('insights_skill_selected', { skill: v });
  };
  const openWeek = (w: WeekRecord) => {
    if (weeks.status !== 'loaded') return;
    setWeek(week === w.weekStart ? null : w.weekStart);
    if (week !== w.weekStart) loadEpisodes(skill, weeks.weeks);
  };
  const mark = async (e: Episode, reject: boolean) => {
    try {
      await source.markEpisode(e, reject);
      track('insights_skill_episode_marked', { skill, mark: reject ? 'reject' : 'restore' });
      cache.current.dropSkill(skill);
      setEpisodes((cur) => (cur?.status === 'loaded' ? { status: 'loaded', list: cur.list.map((x) => (x.id === e.id ? { ...x, rejected: reject } : x)) } : cur));
      setAttempt((n) => n + 1);
    } catch {
      showToast({ color: 'critical', message: S.markFailed });
    }
  };
  const status = weeks.status === 'loaded' ? statusOfTotals(totalsOf(weeks.weeks), skillGroup(skill)) : null;
  const opened = weeks.status === 'loaded' ? weeks.weeks.find((w) => w.weekStart === week) : undefined;
  const weekEpisodes = opened && episodes?.status === 'loaded' ? episodes.list.filter((e) => e.date >= opened.from && e.date <= opened.to) : [];
  const picker = (
    <Select value={skill} onValueChange={choose}>
      <SelectTrigger aria-label={S.skillsTitle} data-testid="insights-skill-picker">
        <SelectValue />
      </SelectTrigger>
      <SelectContent>
        {groups.map((g) => (
          <SelectGroup key={g.group}>
            <SelectLabel>{S.skillGroups[g.group]}</SelectLabel>
            {g.skills.map((s) => (
              <SelectItem key={s} value={s}>
                {S.skillNames[s]}
              </SelectItem>
            ))}
          </SelectGroup>
        ))}
      </SelectContent>
    </Select>
  );
  return (
    <section className="vt-ins-block" data-testid="insights-skills">
      <header className="vt-ins-block-head">
        <h2>{S.skillsTitle}</h2>
        {picker}
      </header>
      {weeks.status === 'error' ? (
        <div className="vt-ins-gate">
          <p>{S.skillFailed}</p>
          <Button size="small" variant="outline" onClick={() => setAttempt((n) => n + 1)}>
            {S.retry}
          </Button>
        </div>
      ) : weeks.status === 'loading' ? (
        <p className="vt-ins-note">{S.loading}</p>
      ) : status ? (
        <p className="vt-ins-note" data-testid="insights-skill-status">
          {status.kind === 'none' ? S.skillNone(status.analyzed) : status.kind === 'analyzing' ? S.skillAnalyzing : status.kind === 'na' ? S.skillNa : S.skillInsufficient}
        </p>
      ) : (
        <>
          <BarChart
            top={weekChartTop(weeks.weeks)}
            bars={weeks.weeks.map((w) => ({
              key: w.weekStart,
              label: shortDate(locale, w.from),
              value: w.analyzed + w.analyzing + w.error,
              accent: w.found,
              partial: w.partial,
              title: S.weekFound(w.found, w.analyzed),
              onClick: weekOpens(w) ? () => openWeek(w) : undefined,
            }))}
          />
          {weeks.weeks.some((w) => w.error > 0) ? (
            <div className="vt-ins-gate">
              <p>{S.weekErrors}</p>
              <Button size="small" variant="outline" onClick={() => void source.retry().then(() => setAttempt((n) => n + 1), () => setWeeks({ status: 'error' }))}>
                {S.retry}
              </Button>
            </div>
          ) : null}
        </>
      )}
      {opened ? (
        episodes?.status === 'error' ? (
          <p className="vt-ins-note">{S.episodesFailed}</p>
        ) : (
          <ul className="vt-ins-episodes" data-testid="insights-episodes">
            {weekEpisodes.map((e) => {
              const t = episodeTexts(e);
              return (
                <li key={e.id} className="vt-ins-card" data-rejected={e.rejected ? 'true' : undefined}>
                  <span className="vt-ins-example-meta">
                    {props.nameOf(e.clientId)} · {shortDate(locale, e.date)} · {timeLabel(e.start)}
                  </span>
                  <p className="vt-ins-episode-before">{t.before}</p>
                  <p className="vt-ins-episode-you">
                    <strong>{S.episodeYou}: </strong>
                    {t.you}
                  </p>
                  <p className="vt-ins-episode-after">{t.after}</p>
                  {e.criteria ? <p className="vt-ins-note">{S.criteria}: {e.criteria}</p> : null}
                  {e.rationale ? <p className="vt-ins-note">{S.rationale}: {e.rationale}</p> : null}
                  <Button size="small" variant="ghost" onClick={() => void mark(e, !e.rejected)}>
                    {e.rejected ? S.restore : S.reject}
                  </Button>
                </li>
              );
            })}
          </ul>
        )
      ) : null}
    </section>
  );
}
