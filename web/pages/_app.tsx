import type { AppProps } from 'next/app';
import dynamic from 'next/dynamic';
import Head from 'next/head';
import '../src/styles/globals.css';
import { LightShell } from '../src/shell/LightShell';
import { FixedShell } from '../src/shell/FixedShell';
import { shellFor } from '../src/lib/routes';

const MainShell = dynamic(() => import('../src/shell/MainShell'));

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
  if (kind === 'light') return <LightShell>{page}</LightShell>;
  if (kind === 'fixed') return <FixedShell>{page}</FixedShell>;
  return <MainShell>{page}</MainShell>;
}
