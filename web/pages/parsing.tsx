import Head from 'next/head';
import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';
import { SiteDraftsPage } from '@/features/website';

export default function ParsingPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker} lang="ru">
      <Head>
        <meta name="robots" content="noindex" />
      </Head>
      <PageFrame route="/parsing">
        <SiteDraftsPage />
      </PageFrame>
    </div>
  );
}
