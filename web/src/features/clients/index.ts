// What pages, the shell and other features use of this feature.
export { createClientQuick, fetchPickerClients, signAvatars, AVATAR_BUCKET } from './api/pickerClients';
export type { PickerClient } from './api/pickerClients';
export { CLIENTS_CHANGED_APP_EVENT, CLIENTS_EMITTED_EVENT, announceClientsChanged, missingPermission } from './lib/clientsChanged';
export { PickerListStore } from './lib/pickerStore';
