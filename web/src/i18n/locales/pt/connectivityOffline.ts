import type { ConnectivityOfflineStrings } from '../en/connectivityOffline';

export const connectivityOffline: ConnectivityOfflineStrings = 'Sem conexão com a internet';
