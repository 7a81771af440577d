import type { SessionPageStrings } from '../en/sessionPage';

export const sessionPage: SessionPageStrings = {};
