// What pages and the shell use of the settings.
export { SETTINGS_ORDER, sectionOff, sectionToOpen, visibleSections } from './lib/sections';
export type { SectionContext, SettingsSectionId } from './lib/sections';
export { checkNewEmail, looksLikeEmail } from './lib/email';
export type { EmailProblem } from './lib/email';
export { approachChanges, toggleApproach } from './lib/approaches';
export { PAYOUT_METHODS, USDT_NETWORKS, checkPayout, hasExtra, normalizePayout } from './lib/payout';
export type { PayoutCheck, PayoutMethod, UsdtNetwork } from './lib/payout';
export { saveApproaches } from './api/approaches';
export { ATTACHMENT_TYPES, MAX_ATTACHMENTS, MAX_ATTACHMENT_BYTES, acceptedType, addAttachments, attachmentName, attachmentPath } from './lib/attachments';
export type { AddResult, FileLike } from './lib/attachments';
export { announcement } from './lib/payoutNotifier';
export type { Announcement, Payout } from './lib/payoutNotifier';
export { VOCAB_MAX_TERMS, checkTerm, nameWords } from './lib/vocabulary';
export type { VocabCheck } from './lib/vocabulary';
