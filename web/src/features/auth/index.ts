// What pages, the shell and other features use of this feature.
export { AccountLoadErrorCard } from './components/AccountLoadErrorCard';
export { AuthStage, StatusCard } from './components/AuthStage';
export { BrowserHandoffCard } from './components/BrowserHandoffCard';
export { SignInScreens } from './components/SignInScreens';
export type { AuthCard } from './components/SignInScreens';
export { SiteClaimDialog } from './components/SiteClaimDialog';
export { WebSessionGuard } from './components/WebSessionGuard';
export { desktopCompletionLink } from './lib/browserHandoff';
export { completeSignIn, isExpiredLinkMessage, linkFields } from './lib/completeSignIn';
export { hasPageRedirect, withoutRedirectFields } from './lib/pageRedirect';
export { clearSignInStarted, consumeSignInStarted, markSignInStarted, peekSignInStarted, setLegalConsent } from './lib/marks';
export { signOut } from './lib/signOut';
export { pendingClaim, storePendingClaim } from './lib/siteClaim';
export { useAnalyticsUser } from './lib/useAnalyticsUser';
export { useSession } from './lib/useSession';
export { useSessionMarker } from './lib/useSessionMarker';
export { takeClaimFromAddress, useSignedInDuties } from './lib/useSignedInDuties';
export { forgetActivity } from './lib/webDeviceTrust';
