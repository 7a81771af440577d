// What pages, the shell and other features use of this feature.
export { createClientQuick, fetchPickerClients, signAvatars, AVATAR_BUCKET } from './api/pickerClients';
export type { PickerClient } from './api/pickerClients';
export { CLIENTS_CHANGED_APP_EVENT, CLIENTS_EMITTED_EVENT, announceClientsChanged, missingPermission } from './lib/clientsChanged';
export { PickerListStore } from './lib/pickerStore';
export { useSurfaceClients } from './lib/useSurfaceClients';
export type { SurfaceClients } from './lib/useSurfaceClients';
export { ClientPage } from './components/ClientPage';
export { loadClientListsWithContacts, contactRowsFromForm } from './api/pageData';
export { prefetchClientPageData, warmClientPagesData, clientPageCache } from './lib/pageState';
