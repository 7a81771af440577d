export const loading = { title: 'Loading' };

export type LoadingStrings = typeof loading;
