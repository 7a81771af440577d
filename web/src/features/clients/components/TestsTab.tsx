// The Tests tab: questionnaire links sent to the client, their answers and how the score moved.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { useLocale } from '@/i18n/useLocale';
import { formatSignedDelta, formatTemplate } from '@/i18n';
import { PRODUCT_SITE } from '@/lib/productSite';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { AlertDialog, AlertDialogAction, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle, AlertDialogTrigger } from '@/ui/AlertDialog';
import type { ClientPageData } from '../api/pageData';
import { TestCatalog } from '../clientTests/catalog';
import { isNotableChange, scoreDifference, thresholdFor, type TestEntry } from '../clientTests/instruments';
import { flaggedItems, linkState, linkUrl, type TestLinkRow } from '../clientTests/links';
import { levelLabel, offeredLocales, testScale, testTitle } from '../clientTests/texts';
import { formatDay } from './SessionsTab';
import css from './classes';

const catalog = new TestCatalog();

function useCatalog(): TestEntry[] {
  const [entries, setEntries] = useState<TestEntry[]>(() => catalog.current());
  useEffect(() => {
    let alive = true;
    void catalog.refresh().then((e) => alive && setEntries(e));
    return () => {
      alive = false;
    };
  }, []);
  return entries;
}

const fold = (s: string) => s.normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();

export function TestsTab({ cloud, data, resultId }: { cloud: () => SupabaseClient | null; data: ClientPageData; resultId: string | null }) {
  const { strings, locale } = useLocale();
  const t = strings.clientPage.tests;
  const tests = useCatalog();
  const [rows, setRows] = useState<TestLinkRow[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [sending, setSending] = useState<{ test: TestEntry | null; replaces: TestLinkRow | null } | null>(null);
  const [openResult, setOpenResult] = useState<string | null>(resultId);
  const [revoking, setRevoking] = useState<TestLinkRow | null>(null);
  const clientId = data.client.id;
  const texts = t;

  const load = useCallback(async () => {
    const sb = cloud();
    if (!sb) return;
    setFailed(false);
    const { data: got, error } = await sb.from('client_test_links').select('*').eq('client_id', clientId).order('created_at', { ascending: false });
    if (error) setFailed(true);
    else setRows((got ?? []) as TestLinkRow[]);
  }, [cloud, clientId]);
  useEffect(() => void load(), [load]);
  useEffect(() => setOpenResult(resultId), [resultId]);

  const byId = useMemo(() => new Map(tests.map((x) => [x.id, x])), [tests]);
  const now = Date.now();
  const scale = (r: TestLinkRow) => testScale(byId.get(r.test_id) ?? null, r.test_id, locale, texts, r);

  const writeRow = async (id: string, patch: Record<string, unknown>) => {
    const sb = cloud();
    const { error } = sb ? await sb.from('client_test_links').update(patch).eq('id', id) : { error: new Error('no backend') };
    if (error) showToast({ title: t.writeFailed, color: 'critical' });
    await load();
    return !error;
  };

  const deleteResult = async (id: string) => {
    const sb = cloud();
    const { error } = sb ? await sb.from('client_test_links').delete().eq('id', id) : { error: new Error('no backend') };
    if (error) showToast({ title: t.writeFailed, color: 'critical' });
    else setOpenResult(null);
    await load();
  };

  const copy = async (text: string) => {
    try {
      await navigator.clipboard.writeText(text);
      showToast({ title: t.copied });
      return true;
    } catch {
      showToast({ title: t.copyFailed, color: 'critical' });
      return false;
    }
  };

  if (failed) {
    return (
      <div className={css.card} data-testid="client-tests-failed">
        <p>{t.loadFailed}</p>
        <Button size="small" onClick={() => void load()}>
          {t.retry}
        </Button>
      </div>
    );
  }
  if (!rows) return null;

  const answered = rows.filter((r) => linkState(r, now) === 'answered').sort((a, b) => (b.completed_at ?? '').localeCompare(a.completed_at ?? ''));
  const waiting = rows.filter((r) => linkState(r, now) === 'waiting');
  const expired = rows.filter((r) => linkState(r, now) === 'expired');

  if (openResult) {
    const row = answered.find((r) => r.id === openResult);
    return (
      <div className={css.list} data-testid="client-test-result">
        <Button variant="ghost" size="small" onClick={() => setOpenResult(null)}>
          {t.allTests}
        </Button>
        {row ? (
          <>
            <ResultView row={row} test={byId.get(row.test_id) ?? null} history={answered.filter((r) => r.test_id === row.test_id)} scale={scale(row)} locale={locale} />
            <AlertDialog>
              <AlertDialogTrigger asChild>
                <Button variant="outline" size="small">
                  {t.deleteResult}
                </Button>
              </AlertDialogTrigger>
              <AlertDialogContent>
                <AlertDialogTitle>{t.deleteResultTitle}</AlertDialogTitle>
                <AlertDialogDescription>{t.deleteResultText}</AlertDialogDescription>
                <DialogActions>
                  <AlertDialogCancel asChild>
                    <Button variant="outline">{t.cancel}</Button>
                  </AlertDialogCancel>
                  <AlertDialogAction asChild>
                    <Button onClick={() => void deleteResult(row.id)}>{t.delete}</Button>
                  </AlertDialogAction>
                </DialogActions>
              </AlertDialogContent>
            </AlertDialog>
          </>
        ) : (
          <p>{t.notFound}</p>
        )}
      </div>
    );
  }

  const sendButton = (
    <Button onClick={() => setSending({ test: null, replaces: null })} data-testid="client-tests-send">
      {rows.length ? t.send : t.choose}
    </Button>
  );

  return (
    <div className={css.list} data-testid="client-tests">
      {waiting.length + expired.length + answered.length === 0 ? (
        <EmptyState title={t.emptyTitle} description={t.emptyText} action={sendButton} data-testid="client-tests-empty" />
      ) : (
        <>
          <div className={css.tabBar}>
            <span />
            {sendButton}
          </div>
          <ul className={css.list}>
            {waiting.map((r) => (
              <li key={r.id} className={css.row} data-testid="client-test-waiting">
                <div className={css.rowMain}>
                  <strong>{scale(r)}</strong>
                  <span className={css.muted}>
                    {t.awaiting} · {formatTemplate(t.sentUntil, { sent: formatDay(r.sent_at ?? r.created_at, locale), until: formatDay(r.expires_at ?? '', locale) })}
                  </span>
                </div>
                <Button size="small" variant="outline" onClick={() => void copy(linkUrl(PRODUCT_SITE, r.token))}>
                  {t.copyLink}
                </Button>
                <Button size="small" variant="ghost" onClick={() => setRevoking(r)}>
                  {t.deleteLink}
                </Button>
              </li>
            ))}
            {expired.map((r) => (
              <li key={r.id} className={css.row} data-testid="client-test-expired">
                <div className={css.rowMain}>
                  <strong>{scale(r)}</strong>
                  <span className={css.muted}>
                    {t.expired} · {formatTemplate(t.sentExpired, { sent: formatDay(r.sent_at ?? r.created_at, locale), expired: formatDay(r.expires_at ?? '', locale) })}
                  </span>
                </div>
                <Button size="small" variant="outline" onClick={() => setSending({ test: byId.get(r.test_id) ?? null, replaces: r })}>
                  {t.sendAgain}
                </Button>
              </li>
            ))}
            {answered.map((r) => {
              const test = byId.get(r.test_id) ?? null;
              const level = levelLabel(test, r, locale, texts);
              const flags = flaggedItems(r, test);
              const isNew = r.completed_at && now - Date.parse(r.completed_at) < 86_400_000;
              const newest = answered.find((x) => x.test_id === r.test_id) === r;
              const series = answered.filter((x) => x.test_id === r.test_id && typeof x.score === 'number').reverse();
              return (
                <li key={r.id} className={css.row} data-testid="client-test-answered">
                  <button type="button" className={css.rowMain} style={{ background: 'none', border: 'none', textAlign: 'left', color: 'inherit', cursor: 'pointer' }} onClick={() => setOpenResult(r.id)}>
                    <strong>
                      {scale(r)} {isNew ? <span className={css.pill}>{t.new}</span> : null}
                    </strong>
                    <span className={css.muted}>
                      {[formatDay(r.completed_at ?? '', locale), level, ...flags.map((i) => formatTemplate(t.itemMarked, { n: i + 1 }))].filter(Boolean).join(' · ')}
                    </span>
                  </button>
                  {newest && series.length > 1 && test?.kind !== 'caseness' ? <Spark values={series.map((x) => x.score as number)} max={test?.max ?? Math.max(...series.map((x) => x.score as number))} /> : null}
                </li>
              );
            })}
          </ul>
        </>
      )}
      <SendDialog
        state={sending}
        tests={tests}
        data={data}
        cloud={cloud}
        onClose={() => setSending(null)}
        onSent={async (rowId, replaces) => {
          const at = new Date().toISOString();
          await writeRow(rowId, { sent_at: at });
          if (replaces) await writeRow(replaces.id, { revoked_at: at });
          setSending(null);
        }}
      />
      <AlertDialog open={revoking !== null} onOpenChange={(o) => !o && setRevoking(null)}>
        <AlertDialogContent>
          <AlertDialogTitle>{revoking ? formatTemplate(t.deleteLinkTitle, { scale: scale(revoking) }) : ''}</AlertDialogTitle>
          <AlertDialogDescription>{t.deleteLinkText}</AlertDialogDescription>
          <DialogActions>
            <AlertDialogCancel asChild>
              <Button variant="outline">{t.cancel}</Button>
            </AlertDialogCancel>
            <AlertDialogAction asChild>
              <Button onClick={() => revoking && void writeRow(revoking.id, { revoked_at: new Date().toISOString() })}>{t.delete}</Button>
            </AlertDialogAction>
          </DialogActions>
        </AlertDialogContent>
      </AlertDialog>
    </div>
  );
}

function Spark({ values, max }: { values: number[]; max: number }) {
  const w = 120;
  const h = 32;
  const pts = values.map((v, i) => `${(i / Math.max(1, values.length - 1)) * w},${h - (v / Math.max(1, max)) * h}`).join(' ');
  return (
    <svg className={css.chart} viewBox={`0 0 ${w} ${h}`} aria-hidden="true" preserveAspectRatio="none">
      <polyline points={pts} fill="none" stroke="currentColor" strokeWidth="2" />
    </svg>
  );
}

function ScoreChart({ values, max, cutoff }: { values: number[]; max: number; cutoff: number | null }) {
  const w = 320;
  const h = 96;
  const y = (v: number) => h - 4 - (v / Math.max(1, max)) * (h - 8);
  const x = (i: number) => 4 + (i / Math.max(1, values.length - 1)) * (w - 8);
  return (
    <svg viewBox={`0 0 ${w} ${h}`} width="100%" height={h} aria-hidden="true" data-testid="client-test-chart">
      {cutoff !== null ? <line x1={0} x2={w} y1={y(cutoff)} y2={y(cutoff)} stroke="currentColor" strokeDasharray="4 4" opacity={0.5} /> : null}
      <polyline points={values.map((v, i) => `${x(i)},${y(v)}`).join(' ')} fill="none" stroke="var(--vt-primary)" strokeWidth={2} />
      {values.map((v, i) => (
        <circle key={i} cx={x(i)} cy={y(v)} r={3} fill="var(--vt-primary)" />
      ))}
    </svg>
  );
}

function ResultView({ row, test, history, scale, locale }: { row: TestLinkRow; test: TestEntry | null; history: TestLinkRow[]; scale: string; locale: string }) {
  const { strings } = useLocale();
  const t = strings.clientPage.tests;
  const i = history.indexOf(row);
  const previous = history[i + 1] ?? null;
  const score = row.score ?? 0;
  const max = test?.max ?? row.content?.max ?? 0;
  const level = levelLabel(test, row, locale, t);
  const diff = previous && typeof previous.score === 'number' ? scoreDifference(score, previous.score) : null;
  const flags = flaggedItems(row, test);
  const items = row.content?.items ?? [];
  const series = history.filter((r) => typeof r.score === 'number').slice().reverse();
  return (
    <section className={css.card}>
      <h2 className={css.cardTitle}>{formatTemplate(t.resultTitle, { scale, date: formatDay(row.completed_at ?? '', locale) })}</h2>
      {flags.map((n) => (
        <p key={n} className={css.warning}>
          {formatTemplate(t.itemMarked, { n: n + 1 })}
        </p>
      ))}
      <div className={css.actions}>
        <span className={css.score} data-testid="client-test-score">
          {score}
        </span>
        <span className={css.muted}>{formatTemplate(t.of, { max })}</span>
        {diff !== null ? (
          <span className={css.pill} data-testid="client-test-delta">
            {diff === 0 ? t.noChange : formatTemplate(t.vsPrevious, { delta: formatSignedDelta(locale, diff) })}
          </span>
        ) : null}
        {diff !== null && previous && isNotableChange(row.test_id, score, previous.score ?? 0) ? <span className={css.pill}>{t.notable}</span> : null}
      </div>
      {level ? <p>{formatTemplate(t.level, { name: level })}</p> : null}
      <div className={css.levelBar}>
        <div className={css.levelFill} style={{ width: `${max ? Math.min(100, (score / max) * 100) : 0}%` }} />
      </div>
      <p className={css.muted}>
        {previous ? formatTemplate(t.previous, { score: previous.score ?? 0, max, date: formatDay(previous.completed_at ?? '', locale) }) : t.firstTime}
      </p>
      {series.length >= 2 && test?.kind !== 'caseness' ? (
        <>
          <h3 className={css.cardTitle}>{t.chartTitle}</h3>
          <ScoreChart values={series.map((r) => r.score as number)} max={max} cutoff={test ? thresholdFor(test, row.locale || locale) : null} />
          <p className={css.muted}>
            {formatTemplate(t.chartSince, { date: formatDay(series[0].completed_at ?? '', locale), first: series[0].score, last: series[series.length - 1].score, max })}
            {test && thresholdFor(test, row.locale || locale) !== null ? ` ${formatTemplate(t.cutoff, { n: thresholdFor(test, row.locale || locale) })}` : ''}
          </p>
        </>
      ) : null}
      {items.length ? (
        <>
          <h3 className={css.cardTitle}>{t.answers}</h3>
          <ol className={css.points}>
            {items.map((it, k) => (
              <li key={k}>
                {it.text} — {it.answer} ({it.points}){test?.reverse.includes(k) ? <span className={css.pointMeta}>{t.reversed}</span> : null}
              </li>
            ))}
          </ol>
        </>
      ) : null}
    </section>
  );
}

interface SendState {
  test: TestEntry | null;
  replaces: TestLinkRow | null;
}

function SendDialog({
  state,
  tests,
  data,
  cloud,
  onClose,
  onSent,
}: {
  state: SendState | null;
  tests: TestEntry[];
  data: ClientPageData;
  cloud: () => SupabaseClient | null;
  onClose: () => void;
  onSent: (rowId: string, replaces: TestLinkRow | null) => Promise<void>;
}) {
  const { strings, locale } = useLocale();
  const t = strings.clientPage.tests;
  const [q, setQ] = useState('');
  const [topic, setTopic] = useState<string | null>(null);
  const [chosen, setChosen] = useState<TestEntry | null>(null);
  const [link, setLink] = useState<{ id: string; url: string; expiresAt: string; locale: string } | null>(null);
  const [copied, setCopied] = useState(false);
  const methods = data.userMethodologyIds.map((id) => data.methodologies.find((m) => m.id === id)?.slug).filter((s): s is string => !!s);
  const suiting = tests.filter((x) => x.methods.length === 0 || x.methods.some((m) => methods.includes(m)));
  const pool = suiting.length ? suiting : tests;
  const topics = [...new Set(pool.map((x) => x.topic).filter((x): x is string => !!x))];
  const list = pool.filter(
    (x) => (!topic || x.topic === topic) && fold(`${testTitle(x, x.id, locale, t)} ${testScale(x, x.id, locale, t)} ${x.id}`).includes(fold(q.trim())),
  );

  const create = useCallback(
    async (test: TestEntry, lang: string, resend: boolean) => {
      const sb = cloud();
      if (!sb) return;
      setCopied(false);
      const r = await sb.functions.invoke('client_test_link', { body: { client_id: data.client.id, test_id: test.id, locale: lang } });
      if (r.error) {
        const status = (r.error as { context?: unknown }).context instanceof Response ? ((r.error as { context: Response }).context.status) : 0;
        showToast({ title: status === 429 ? t.tooMany : t.linkFailed, color: 'critical' });
        if (resend) onClose();
        else setChosen(null);
        return;
      }
      const out = r.data as { id: string; url: string; expiresAt: string };
      setLink({ ...out, locale: lang });
    },
    [cloud, data.client.id, onClose, t.linkFailed, t.tooMany],
  );

  useEffect(() => {
    setQ('');
    setTopic(null);
    setLink(null);
    setCopied(false);
    setChosen(state?.test ?? null);
    if (state?.test) void create(state.test, offeredLocales(state.test, locale, data.profile.languages)[0], true);
    // A new dialog state starts over.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [state]);

  const choose = (test: TestEntry) => {
    setChosen(test);
    void create(test, offeredLocales(test, locale, data.profile.languages)[0], false);
  };
  const langs = chosen ? offeredLocales(chosen, locale, data.profile.languages) : [];
  const langNames = strings.language.shortOptions as Record<string, string>;

  return (
    <Dialog open={state !== null} onOpenChange={(o) => !o && onClose()}>
      <DialogContent data-testid="client-tests-dialog">
        <div className={css.dialogBody}>
          <DialogTitle>{t.send}</DialogTitle>
          <DialogDescription>{formatTemplate(t.sendText, { name: data.client.display_name ?? '' })}</DialogDescription>
          {!chosen ? (
            <>
              {methods.length === 0 ? <p className={css.muted}>{t.noMethods}</p> : null}
              <input className={css.search} placeholder={t.search} aria-label={t.search} value={q} onChange={(e) => setQ(e.target.value)} autoFocus />
              {topics.length + 1 > 2 ? (
                <div className={css.actions}>
                  <Button size="small" variant={topic === null ? 'solid' : 'outline'} onClick={() => setTopic(null)}>
                    {formatTemplate(t.allTopics, { n: pool.length })}
                  </Button>
                  {topics.map((k) => (
                    <Button key={k} size="small" variant={topic === k ? 'solid' : 'outline'} onClick={() => setTopic(k)}>
                      {t.topics[k] ?? k}
                    </Button>
                  ))}
                </div>
              ) : null}
              {list.length === 0 ? (
                <div>
                  <p className={css.cardTitle}>{t.nothingFound}</p>
                  <p className={css.muted}>{t.nothingFoundHint}</p>
                </div>
              ) : (
                <ul className={css.dialogList}>
                  {list.map((x) => (
                    <li key={x.id}>
                      <button type="button" className={css.pick} onClick={() => choose(x)} data-testid={`client-test-pick-${x.id}`}>
                        <span className={css.rowMain}>
                          <strong>{testTitle(x, x.id, locale, t)}</strong>
                          <span className={css.muted}>
                            {testScale(x, x.id, locale, t)} · {formatTemplate(t.questions, { n: x.questions, m: x.minutes })}
                          </span>
                        </span>
                      </button>
                    </li>
                  ))}
                </ul>
              )}
            </>
          ) : link ? (
            <>
              <strong>{testScale(chosen, chosen.id, locale, t)}</strong>
              {langs.length > 1 ? (
                <div className={css.actions} role="group" aria-label={t.language}>
                  {langs.map((l) => (
                    <Button key={l} size="small" variant={l === link.locale ? 'solid' : 'outline'} onClick={() => void create(chosen, l, !!state?.replaces)}>
                      {langNames[l] ?? l}
                    </Button>
                  ))}
                </div>
              ) : null}
              <input className={css.search} readOnly value={link.url} aria-label={t.copyLink} data-testid="client-test-link" />
              <p className={css.muted}>{formatTemplate(t.help, { date: formatDay(link.expiresAt, locale) })}</p>
              <DialogActions>
                <Button variant="outline" onClick={() => void navigator.clipboard.writeText(link.url).then(() => setCopied(true), () => showToast({ title: t.copyFailed, color: 'critical' }))} data-testid="client-test-copy">
                  {copied ? t.copied : t.copy}
                </Button>
                <Button disabled={!copied} title={copied ? undefined : t.copyFirst} onClick={() => void onSent(link.id, state?.replaces ?? null)} data-testid="client-test-sent">
                  {t.linkSent}
                </Button>
              </DialogActions>
            </>
          ) : (
            <span className="vt-spinner" aria-hidden="true" />
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
