export const connectivityOffline: string = 'No internet connection';

export type ConnectivityOfflineStrings = typeof connectivityOffline;
