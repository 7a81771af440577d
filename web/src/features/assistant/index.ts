// What pages, the shell and other features use of this feature.
export { announcePointDone, onPointDone } from './recap/exchange';
export { nextSessionPreparation, planPoints, setPointDone } from './recap/notes';
export type { LivePoint, NextSessionPrep } from './recap/notes';
export { createConversation } from './conversation/wire';
export type { ConversationWiring } from './conversation/wire';
export { ConversationStore, sameScope } from './conversation/store';
export type { ConversationState, Source } from './conversation/store';
export { ConversationView } from './conversation/ConversationView';
export { AnswerText } from './conversation/AnswerText';
export { StripQueue, toastView } from './strip/queue';
export { SoundCues } from './strip/sounds';
export type { CueName } from './strip/sounds';
export { NudgeMachine } from './strip/nudge';
export { decide, grant, react, freshAttention } from './strip/attention';
export type { AttentionKind, AttentionState } from './strip/attention';
export { archivedClientNotice, watchNewReviews, shortName } from './feedback/notices';
export { FeedbackLinkDialog } from './feedback/FeedbackLinkDialog';
export { StripHost } from './strip/host';
