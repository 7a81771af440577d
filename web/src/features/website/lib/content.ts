// Small rules of the content editor: effective booking mode, prices, essentials of a block.
import type { BlockId } from './blocks';
import type { BookMode, Service, SiteContent, SocialType } from './document';
import { checkLink } from './links';

const hasSocial = (v: SiteContent, t: SocialType) => v.socials.some((s) => s.t === t && s.u !== '');

/** Where the booking button really leads, given what the document holds. */
export function effectiveBookMode(v: SiteContent): BookMode {
  switch (v.bookMode) {
    case 'link':
      return checkLink(v.bookUrl) !== null ? 'link' : 'booking';
    case 'tg':
      return hasSocial(v, 'telegram') ? 'tg' : 'booking';
    case 'wa':
      return hasSocial(v, 'whatsapp') ? 'wa' : 'booking';
    default:
      return 'booking';
  }
}

/** A price text as a number ("1500", "1 500,5"); null when it holds none. */
export function priceValue(price: string): number | null {
  const n = Number(price.replace(/\s/gu, '').replace(',', '.'));
  return price.trim() !== '' && Number.isFinite(n) ? n : null;
}

/** Total of a package of N sessions at P % off, rounded; null without a price or package size. */
export function packageTotal(s: Pick<Service, 'price' | 'pkgN' | 'pkgOff'>): number | null {
  const price = priceValue(s.price);
  const n = Number.parseInt(s.pkgN, 10);
  if (price === null || !(n > 0)) return null;
  const off = Math.min(100, Number.parseInt(s.pkgOff, 10) || 0);
  return Math.round((price * n * (100 - off)) / 100);
}

/** The first service template not used yet, else the fallback title. */
export function nextServiceTitle(templates: readonly string[], services: readonly Service[], fallback: string): string {
  const used = new Set(services.map((s) => s.title));
  return templates.find((t) => !used.has(t)) ?? fallback;
}

/** Hours of visible education entries with a title, as the site states them. */
export function educationHours(v: SiteContent): number {
  return v.edu.filter((e) => !e.hidden && e.title !== '').reduce((sum, e) => sum + (Number.parseInt(e.hours, 10) || 0), 0);
}

/** Whether a shown block lacks what it needs ("Needs filling in"). */
export function needsFilling(v: SiteContent, id: BlockId): boolean {
  switch (id) {
    case 'about':
      return v.about === '';
    case 'req':
      return v.requests === '';
    case 'prices':
      return !v.priceOnRequest && !v.services.some((s) => !s.hidden && s.price !== '');
    case 'edu':
      return !v.edu.some((e) => !e.hidden && e.title !== '');
    default:
      return false;
  }
}
