// Which screen the main window shows; the first rule that matches wins.

export type Screen =
  | 'busy'
  | 'preview'
  | 'test-shell'
  | 'handoff'
  | 'expired'
  | 'offline'
  | 'setup'
  | 'shell'
  | 'loading'
  | 'load-error'
  | 'onboarding-resume'
  | 'onboarding'
  | 'sign-in';

export interface ScreenInput {
  localeReady: boolean;
  devPreview: boolean;
  testAuth: boolean;
  handoff: boolean;
  expiredLink: boolean;
  online: boolean;
  hasBackend: boolean;
  /** The stored session is still being read. */
  sessionReading: boolean;
  userId: string | null;
  profileLoading: boolean;
  profileFailed: boolean;
  /** A profile row was loaded for the current user (false when loaded and absent). */
  profileLoaded: boolean;
  profileExists: boolean;
  /** The user id of the valid profile snapshot, when there is one. */
  snapshotUserId: string | null;
  onboardingStarted: boolean;
  resumingOnboarding: boolean;
}

function profileKnown(s: ScreenInput): boolean {
  if (s.profileLoaded && s.profileExists) return true;
  const waiting = s.sessionReading || s.profileLoading;
  if (!waiting || !s.snapshotUserId) return false;
  return s.userId === null ? s.sessionReading : s.snapshotUserId === s.userId;
}

export function selectScreen(s: ScreenInput): Screen {
  if (!s.localeReady) return 'busy';
  if (s.devPreview) return 'preview';
  if (s.testAuth) return 'test-shell';
  if (s.handoff) return 'handoff';
  if (s.expiredLink) return 'expired';
  if (!s.online && !s.userId && !s.sessionReading) return 'offline';
  if (!s.hasBackend) return 'setup';
  if (profileKnown(s) && !s.resumingOnboarding) return 'shell';
  if (s.sessionReading) return 'loading';
  if (s.userId) {
    if (s.profileLoading) return 'loading';
    if (s.profileFailed) return 'load-error';
    if (s.profileLoaded && (!s.profileExists || s.resumingOnboarding)) return s.onboardingStarted && !s.resumingOnboarding ? 'onboarding-resume' : 'onboarding';
    return 'loading';
  }
  return 'sign-in';
}
