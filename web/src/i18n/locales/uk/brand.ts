import type { BrandStrings } from '../en/brand';

export const brand: BrandStrings = { name: 'Vantor' };
