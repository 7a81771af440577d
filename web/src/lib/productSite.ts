/** The product's public site, and its host as texts name it. */
export const PRODUCT_SITE = 'https://vantor.app/';
export const PRODUCT_SITE_HOST = 'vantor.app';
