export const brand = { name: 'Vantor' };

export type BrandStrings = typeof brand;
