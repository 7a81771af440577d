import type { SessionCardStrings } from '../en/sessionCard';

export const sessionCard: SessionCardStrings = {};
