import type { ConnectivityOfflineStrings } from '../en/connectivityOffline';

export const connectivityOffline: ConnectivityOfflineStrings = 'Pas de connexion Internet';
