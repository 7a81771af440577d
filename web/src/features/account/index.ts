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
export { THERAPIST_PHOTO_BUCKET, saveTherapistPhoto, useAccountDuties } from './api/useAccountDuties';
export type { TherapistPhotoPatch } from './api/useAccountDuties';
