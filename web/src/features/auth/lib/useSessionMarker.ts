import { useSession } from './useSession';
import { useAnalyticsUser } from './useAnalyticsUser';

/** "in", "none", "loading" or "unconfigured": which session this window sees. */
export function useSessionMarker(): string {
  const s = useSession();
  useAnalyticsUser(s.status === 'in' ? s.session.user.id : null, s.status !== 'loading');
  return s.status;
}
