// What pages, the shell and other features use of this feature.
export { OnboardingWizard } from './components/OnboardingWizard';
export { PermissionRegate } from './components/PermissionRegate';
export { STARTED_KEY, activeKey } from './lib/draft';
export { zoneCountry } from './lib/countries';
