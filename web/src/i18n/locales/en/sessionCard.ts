export const sessionCard = {};

export type SessionCardStrings = typeof sessionCard;
