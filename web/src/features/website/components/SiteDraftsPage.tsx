// Administrators build site drafts for many therapists from their public profiles and copy a
// personal letter with each private draft link. Russian only; every text is typeset.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { callFunction, getSupabaseClient } from '@/cloud/client';
import { completeSignIn, linkFields, signOut } from '@/features/auth';
import { useLocale } from '@/i18n/useLocale';
import { PRODUCT_SITE } from '@/lib/productSite';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Skeleton } from '@/ui/Skeleton';
import { draftAddress } from '../lib/draft';
import {
  BUILD_CONCURRENCY,
  DEFAULT_LETTER,
  KIND_NAMES,
  PLACEHOLDERS,
  type BuildResult,
  type TherapistEntry,
  joinLetters,
  needsBuild,
  parseEntries,
  readBuildReply,
  renderLetter,
  runLimited,
  sourceKinds,
  therapistsWord,
  typograph as t,
  withScheme,
} from '../lib/parsing';

const REGION = 'eu-west-1';
const SAMPLE_TOKEN = 'sample_draft_token_0000000';
const STEPS = ['Терапевты', 'Сообщение', 'Ссылки и сообщения'];

type Access =
  | { state: 'checking' }
  | { state: 'no_session' }
  | { state: 'forbidden'; userId: string }
  | { state: 'error'; text: string }
  | { state: 'open' };

const generate = (links: string[]) => callFunction('site_drafts_admin', { action: 'generate', links }, REGION);

async function copy(text: string, done: string) {
  try {
    await navigator.clipboard.writeText(text);
    showToast({ title: t(done), color: 'positive' });
  } catch {
    showToast({ title: t('Не удалось скопировать'), color: 'critical' });
  }
}

export function SiteDraftsPage() {
  const { strings } = useLocale();
  const [access, setAccess] = useState<Access>({ state: 'checking' });

  useEffect(() => {
    const client = getSupabaseClient();
    if (!client) {
      setAccess({ state: 'error', text: 'Supabase is not configured.' });
      return;
    }
    let alive = true;
    void (async () => {
      const href = window.location.href;
      if (Object.keys(linkFields(href)).length > 0) {
        const failure = await completeSignIn(client, href, strings);
        window.history.replaceState(window.history.state, '', window.location.pathname);
        if (failure && alive) {
          setAccess({ state: 'error', text: failure });
          return;
        }
      }
      const { data } = await client.auth.getSession();
      if (!alive) return;
      if (!data.session) return setAccess({ state: 'no_session' });
      const probe = await generate([]);
      if (alive) setAccess(probe.error?.code === 'not_admin' ? { state: 'forbidden', userId: data.session.user.id } : { state: 'open' });
    })();
    return () => {
      alive = false;
    };
    // Once per page: the sign-in result in the address is spent by the first run.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  if (access.state === 'checking')
    return (
      <div className="vt-admin">
        <Skeleton className="vt-admin-skeleton" />
      </div>
    );
  if (access.state === 'error')
    return (
      <div className="vt-admin" data-testid="drafts-error">
        <p className="vt-notice vt-notice-error">{access.text}</p>
      </div>
    );
  if (access.state === 'no_session')
    return (
      <div className="vt-admin" data-testid="drafts-no-session">
        <p>{t('Войдите в Vantor под аккаунтом администратора и откройте эту страницу снова.')}</p>
        <Button asChild>
          <a href="/">{t('Войти в Vantor')}</a>
        </Button>
      </div>
    );
  if (access.state === 'forbidden')
    return (
      <div className="vt-admin" data-testid="drafts-forbidden">
        <p>{t('Нет доступа. Эта страница только для администраторов Vantor.')}</p>
        <Button
          variant="outline"
          onClick={() => {
            const client = getSupabaseClient();
            // The account's own leftovers (onboarding, tour follow-ups) go with it.
            if (client) void signOut(client, strings, { userId: access.userId }).then(() => setAccess({ state: 'no_session' }));
          }}
        >
          {t('Выйти')}
        </Button>
      </div>
    );
  return <DraftTool />;
}

function DraftTool() {
  const [step, setStep] = useState(0);
  const [input, setInput] = useState('');
  const [template, setTemplate] = useState(DEFAULT_LETTER);
  const [results, setResults] = useState<Map<string, BuildResult>>(new Map());
  const build = useRef(0);
  const caret = useRef<HTMLTextAreaElement>(null);
  const entries = useMemo(() => parseEntries(input), [input]);
  const usable = entries.filter((e) => e.usable);

  const letterOf = useCallback(
    (e: TherapistEntry, r: BuildResult | undefined) =>
      renderLetter(template, {
        name: r?.state === 'ok' && r.name ? r.name : e.name,
        link: r?.state === 'ok' ? draftAddress(PRODUCT_SITE, r.token) : '',
        city: r?.state === 'ok' ? r.city : '',
        approach: r?.state === 'ok' ? r.approach : '',
        kinds: sourceKinds(e),
      }),
    [template],
  );

  const start = () => {
    const id = ++build.current;
    const todo = usable.filter((e) => needsBuild(results.get(e.line)));
    setResults((prev) => {
      const next = new Map(prev);
      for (const e of todo) next.set(e.line, { state: 'working' });
      return next;
    });
    setStep(2);
    void runLimited(
      todo,
      BUILD_CONCURRENCY,
      async (e) => {
        const r = await generate(e.links.filter((l) => l.usable).map((l) => withScheme(l.raw)));
        return r.error ? ({ state: 'error' } as const) : readBuildReply(r.data);
      },
      (e, r) => {
        // A newer build owns the rows now.
        if (build.current !== id) return;
        setResults((prev) => new Map(prev).set(e.line, r));
      },
    );
  };

  const insert = (p: string) => {
    const el = caret.current;
    const at = el ? el.selectionStart : template.length;
    const end = el ? el.selectionEnd : template.length;
    setTemplate(template.slice(0, at) + p + template.slice(end));
  };

  const reset = () => {
    build.current += 1;
    setInput('');
    setResults(new Map());
    setStep(0);
  };

  const working = usable.filter((e) => results.get(e.line)?.state === 'working').length;
  const finished = usable.length - working;
  const preview = usable[0] ?? entries[0];

  return (
    <div className="vt-admin" data-testid="drafts-tool">
      <h1>{t('Черновики сайтов')}</h1>
      <ol className="vt-admin-row vt-drafts-steps" aria-label={t('Шаги')}>
        {STEPS.map((s, i) => (
          <li key={s} aria-current={i === step ? 'step' : undefined}>
            {i + 1}. {t(s)}
          </li>
        ))}
      </ol>
      {step === 0 ? (
        <div className="vt-admin-stack">
          <textarea
            className="vt-admin-text"
            rows={8}
            aria-label={t('Ссылки терапевтов')}
            placeholder="b17.ru/anna_smirnova t.me/anna_psy anna-psy.ru"
            value={input}
            onChange={(e) => setInput(e.target.value)}
          />
          {entries.map((e) => (
            <div key={e.line} className="vt-admin-row" data-testid="drafts-entry">
              <strong>{e.name}</strong>
              {e.links.map((l, i) => (
                <span key={i} className="vt-admin-badge" data-usable={l.usable ? 'true' : 'false'}>
                  {l.label}
                </span>
              ))}
            </div>
          ))}
          <div className="vt-admin-row">
            <span className="vt-admin-muted">{t(`${usable.length} ${therapistsWord(usable.length)}`)}</span>
            <Button disabled={usable.length === 0} onClick={() => setStep(1)}>
              {t('Дальше')}
            </Button>
          </div>
        </div>
      ) : null}
      {step === 1 ? (
        <div className="vt-admin-stack">
          <div className="vt-admin-row">
            {PLACEHOLDERS.map((p) => (
              <Button key={p} size="small" variant="outline" onClick={() => insert(p)}>
                {p}
              </Button>
            ))}
          </div>
          <textarea ref={caret} className="vt-admin-text" rows={10} aria-label={t('Шаблон сообщения')} value={template} onChange={(e) => setTemplate(e.target.value)} />
          {!template.includes('{ссылка}') ? <p className="vt-admin-warning">{t('Без {ссылка} терапевт не увидит свой сайт.')}</p> : null}
          {preview ? (
            <pre className="vt-admin-pre" data-testid="drafts-preview">
              {renderLetter(template, { name: preview.name, link: draftAddress(PRODUCT_SITE, SAMPLE_TOKEN), city: '', approach: '', kinds: sourceKinds(preview) })}
            </pre>
          ) : null}
          <div className="vt-admin-row">
            <Button variant="ghost" onClick={() => setStep(0)}>
              {t('Назад')}
            </Button>
            <Button onClick={start}>{t('Собрать сайты')}</Button>
          </div>
        </div>
      ) : null}
      {step === 2 ? (
        <div className="vt-admin-stack">
          <div className="vt-admin-row">
            <strong data-testid="drafts-progress">{working > 0 ? t(`Собираем ${working}…`) : t(`Готово ${finished} из ${usable.length}`)}</strong>
            {working === 0 ? (
              <Button
                size="small"
                onClick={() => void copy(joinLetters(usable.filter((e) => results.get(e.line)?.state === 'ok').map((e) => letterOf(e, results.get(e.line)))), 'Сообщения скопированы')}
              >
                {t('Скопировать все сообщения')}
              </Button>
            ) : null}
            <Button size="small" variant="ghost" onClick={() => setStep(1)}>
              {t('Изменить сообщение')}
            </Button>
            <Button size="small" variant="ghost" onClick={reset}>
              {t('Новый список')}
            </Button>
          </div>
          {usable.map((e) => (
            <ResultRow key={e.line} entry={e} result={results.get(e.line)} letter={letterOf(e, results.get(e.line))} />
          ))}
        </div>
      ) : null}
    </div>
  );
}

const STATE_TEXT: Record<BuildResult['state'], string> = {
  working: 'Собираем профиль…',
  ok: 'Сайт готов',
  error: 'Не удалось собрать',
  opted_out: 'Отказался от писем',
  no_sources: 'Нет источников',
};

function ResultRow({ entry, result, letter }: { entry: TherapistEntry; result: BuildResult | undefined; letter: string }) {
  const ok = result?.state === 'ok' ? result : null;
  const used = new Set(ok?.sources.filter((s) => s.ok).map((s) => s.url) ?? []);
  return (
    <section className="vt-admin-card" data-testid="drafts-row" data-state={result?.state ?? 'working'}>
      <div className="vt-admin-row">
        <strong>{ok?.name || entry.name}</strong>
        <span>{t(STATE_TEXT[result?.state ?? 'working'])}</span>
        {entry.links
          .filter((l) => l.usable && l.kind)
          .map((l, i) => (
            <span key={i} className="vt-admin-badge" data-used={used.has(l.url) ? 'true' : 'false'}>
              {KIND_NAMES[l.kind!]}
            </span>
          ))}
      </div>
      {ok ? (
        <>
          <div className="vt-drafts-bar" data-full={ok.completeness >= 75 ? 'true' : 'false'}>
            <span style={{ width: `${ok.completeness}%` }} />
          </div>
          <span className="vt-admin-muted">
            {t(`Сайт заполнен на ${ok.completeness}%`)} · {ok.missing.length ? t(`Нет: ${ok.missing.join(', ')}`) : t('Все основные блоки есть')}
          </span>
          <a href={draftAddress(PRODUCT_SITE, ok.token)} target="_blank" rel="noreferrer noopener">
            {draftAddress(PRODUCT_SITE, ok.token)}
          </a>
          <button type="button" className="vt-drafts-letter" onClick={() => void copy(letter, 'Сообщение скопировано')}>
            {letter}
          </button>
        </>
      ) : null}
    </section>
  );
}
