export const clientPage = {};

export type ClientPageStrings = typeof clientPage;
