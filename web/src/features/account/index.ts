// What pages, the shell and other features use of this feature.
export { reportPresence } from './api/presence';
export { useProfileLoad } from './api/profile';
export { AccountStore } from './api/accountStore';
export type { AccountState, ClientInput, CountryRow } from './api/accountStore';
export { useAccount, useAccountState } from './api/useAccount';
export { selectScreen } from './lib/screen';
export type { Screen, ScreenInput } from './lib/screen';
export { bareTelegram } from './lib/contacts';
export { toClientView } from './lib/clientModel';
export type { ClientRow, ClientView, SessionSummary } from './lib/clientModel';
export type { OpResult } from './lib/messages';
export { clearProfileSnapshot, readProfileSnapshot, writeProfileSnapshot } from './lib/snapshots';
export { useAccountDuties } from './api/useAccountDuties';
export { deleteAccountAndLeave, userKeys } from './api/deleteAccount';
export type { DeleteAccountCode, DeleteAccountTexts } from './api/deleteAccount';
export { changedEmail } from './lib/emailChange';
export { TEST_AUTH_KEY, enterTestAuth, leaveTestAuth, testAuthOn } from './lib/testAuth';
export { IDLE_FALLBACK_MS, PageWarmer, WARM_CLIENTS, whenIdle } from './lib/warming';
