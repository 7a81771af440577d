// A method's name in the interface language. The service's rows carry names for some languages only;
// the dictionaries of the others name the methods by slug.
import type { Locale, Strings } from './index';

export interface NamedMethod {
  slug: string;
  names?: Record<string, string | null | undefined> | null;
}

export function methodologyName(strings: Strings, locale: Locale, method: NamedMethod): string {
  const own = Object.prototype.hasOwnProperty.call(strings.methodologyNames, method.slug)
    ? strings.methodologyNames[method.slug]
    : undefined;
  if (own) return own;
  const names = method.names ?? {};
  return names[locale] || names.en || method.slug;
}
