import type { AppProps } from 'next/app';
import { lazy, Suspense } from 'react';
import Head from 'next/head';
import '@/styles/globals.css';
import '@/styles/clientPage.css';
import '@/styles/session-page.css';
import '@/styles/main-window.css';
import '@/styles/admin.css';
import '@/styles/insights.css';
import '@/styles/assistant.css';
import '@/styles/settings.css';
import '@/styles/site.css';
import { LightShell } from '@/shell/LightShell';
import { FixedShell } from '@/shell/FixedShell';
import { shellFor } from '@/lib/routes';
import { preloadStoredLocale } from '@/i18n';
import { PageStrings } from '@/i18n/PageStrings';

// The page's English namespaces and the chosen locale's load beside the page's own scripts, not
// after the first render.
preloadStoredLocale();

// The main shell is a bundle of its own.
const MainShell = lazy(() => import('@/shell/MainShell'));

export default function App({ Component, pageProps, router }: AppProps) {
  const kind = shellFor(router.pathname);
  const page = (
    <>
      <Head>
        <meta name="viewport" content="width=device-width, initial-scale=1" />
      </Head>
      <Component {...pageProps} />
    </>
  );
  // Inside a Suspense boundary the pre-rendered markup waits for the page's dictionaries and the
  // main shell's bundle and is then hydrated in place; without one the first client pass had
  // nothing to match it with, and the live tree was mounted beside the static markup.
  let shell;
  if (kind === 'light') shell = <LightShell>{page}</LightShell>;
  else if (kind === 'fixed') shell = <FixedShell>{page}</FixedShell>;
  else shell = <MainShell>{page}</MainShell>;
  return (
    <Suspense fallback={null}>
      <PageStrings path={router.pathname}>{shell}</PageStrings>
    </Suspense>
  );
}
