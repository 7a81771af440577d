export const sectionToggles = {};

export type SectionTogglesStrings = typeof sectionToggles;
