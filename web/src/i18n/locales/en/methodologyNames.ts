export const methodologyNames = {} as Record<string, string>;

export type MethodologyNamesStrings = typeof methodologyNames;
