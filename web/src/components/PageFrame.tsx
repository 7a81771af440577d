import Head from 'next/head';
import type { ReactNode } from 'react';
import { PAGE_TITLES } from '@/lib/routes';
import { useLocale } from '@/i18n/useLocale';

/** The frame of a page: its exported title and a busy area until the page's content arrives. */
export function PageFrame({ route, children, testId }: { route: string; children?: ReactNode; testId?: string }) {
  const title = PAGE_TITLES[route];
  const { strings } = useLocale();
  return (
    <>
      {title ? (
        <Head>
          <title>{title}</title>
        </Head>
      ) : null}
      <main className="vt-page" data-route={route} data-testid={testId ?? 'page'}>
        {children ?? (
          <div className="vt-busy" aria-busy="true">
            <span className="vt-sr-only">{strings.loading.title}</span>
          </div>
        )}
      </main>
    </>
  );
}
