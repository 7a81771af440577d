import { useCallback, useEffect, useState } from 'react';
import { useRouter } from 'next/router';
import { PageFrame } from '@/components/PageFrame';
import { useSessionMarker } from '@/features/auth';
import { ActiveSessionPage as Page } from '@/features/activeSession';
import { BrowserRecordingView } from '@/features/browserRecording';
import { getSupabaseClient } from '@/cloud/client';
import { recordingTargetHandoff } from '@/features/schedule';
import { isDesktopShell } from '@/desktop';
import { useLocale } from '@/i18n/useLocale';

const takeAutoChosen = () => recordingTargetHandoff.take();

export default function ActiveSessionPage() {
  const marker = useSessionMarker();
  const router = useRouter();
  const { strings } = useLocale();
  // Outside the program the recording runs in this page; known only once the page runs.
  const [inBrowser, setInBrowser] = useState(false);
  useEffect(() => setInBrowser(!isDesktopShell()), []);
  const finished = useCallback((sessionId: string | null) => void router.replace(sessionId ? `/sessions/${sessionId}` : '/'), [router]);
  return (
    <div data-session={marker}>
      <PageFrame route="/active-session" testId="page">
        {inBrowser ? (
          <BrowserRecordingView strings={strings} onFinished={finished} />
        ) : (
          <Page
            cloud={getSupabaseClient}
            asPath={router.asPath}
            replace={(url) => void router.replace(url, undefined, { shallow: url === '/active-session' })}
            navigate={(url) => void router.push(url)}
            takeAutoChosen={takeAutoChosen}
          />
        )}
      </PageFrame>
    </div>
  );
}
