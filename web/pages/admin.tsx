import Head from 'next/head';
import { PageFrame } from '@/components/PageFrame';
import { AdminConsole } from '@/features/admin';
import { useSessionMarker } from '@/features/auth';

export default function AdminPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <Head>
        <meta name="robots" content="noindex" />
      </Head>
      <PageFrame route="/admin">
        <AdminConsole />
      </PageFrame>
    </div>
  );
}
