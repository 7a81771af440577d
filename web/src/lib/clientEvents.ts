// The window event that tells caches the client list changed; shared so readers need not import the clients feature.
export const CLIENTS_EMITTED_EVENT = 'vantor:clients-emitted';
