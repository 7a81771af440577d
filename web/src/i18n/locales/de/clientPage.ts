import type { ClientPageStrings } from '../en/clientPage';

export const clientPage: ClientPageStrings = {};
