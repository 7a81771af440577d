import type { SectionTogglesStrings } from '../en/sectionToggles';

export const sectionToggles: SectionTogglesStrings = {};
