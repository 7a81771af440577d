import type { MethodologyNamesStrings } from '../en/methodologyNames';

export const methodologyNames: MethodologyNamesStrings = {};
