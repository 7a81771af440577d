// The "Tip from Vaxo" card: the first useful block that is neither added nor dismissed.
import type { BlockId } from './blocks';
import type { SiteSettings } from './document';

export const TIP_ORDER: readonly BlockId[] = ['about', 'prices', 'edu', 'faq', 'blog', 'office', 'projects', 'reviews', 'colleagues'];
export const DISMISSED_TIPS_KEY = 'vantor:site:dismissed-tips';

export function currentTip(doc: SiteSettings, dismissed: ReadonlySet<string>): BlockId | null {
  const v = doc.v;
  const applies = (id: BlockId) => {
    if (id === 'blog') return v.socials.some((s) => s.t === 'telegram' && s.u !== '');
    if (id === 'office') return v.services.some((s) => !s.hidden && s.formats.includes('inperson'));
    return true;
  };
  return TIP_ORDER.find((id) => !doc.added.includes(id) && !dismissed.has(id) && applies(id)) ?? null;
}
