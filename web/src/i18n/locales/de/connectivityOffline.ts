import type { ConnectivityOfflineStrings } from '../en/connectivityOffline';

export const connectivityOffline: ConnectivityOfflineStrings = 'Keine Internetverbindung';
