export const clientFeedback = {};

export type ClientFeedbackStrings = typeof clientFeedback;
