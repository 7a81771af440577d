export const sessionPage = {};

export type SessionPageStrings = typeof sessionPage;
