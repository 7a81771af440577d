import type { ClientFeedbackStrings } from '../en/clientFeedback';

export const clientFeedback: ClientFeedbackStrings = {};
