import type { Strings } from '@/i18n';
import { AuthStage, StatusCard } from './AuthStage';

/** Shown when the signed-in account's profile could not be read. */
export function AccountLoadErrorCard({ strings, onRetry, onSignOut }: { strings: Strings; onRetry: () => void; onSignOut: () => void }) {
  const s = strings.accountLoadError;
  return (
    <AuthStage>
      <StatusCard
        testId="account-load-error"
        title={s.title}
        body={s.body}
        buttons={[
          { label: s.retry, onClick: onRetry },
          { label: s.signOut, variant: 'ghost', onClick: onSignOut },
        ]}
      />
    </AuthStage>
  );
}
