import type { ConnectivityOfflineStrings } from '../en/connectivityOffline';

export const connectivityOffline: ConnectivityOfflineStrings = 'Немає підключення до інтернету';
