import type { ConnectivityOfflineStrings } from '../en/connectivityOffline';

export const connectivityOffline: ConnectivityOfflineStrings = 'Нет подключения к интернету';
