// The approach text that the assistant offers: the locale's paragraph for each of the therapist's methods.

export const APPROACH_MAX = 5000;

/** The paragraphs of the methods that have one, in the methods' order, joined by spaces and cut to the field's length. */
export function suggestApproach(slugs: readonly string[], explanations: Readonly<Record<string, string>>): string {
  const seen = new Set<string>();
  const parts: string[] = [];
  for (const slug of slugs) {
    const text = Object.prototype.hasOwnProperty.call(explanations, slug) ? explanations[slug]?.trim() : undefined;
    if (!text || seen.has(slug)) continue;
    seen.add(slug);
    parts.push(text);
  }
  return parts.join(' ').slice(0, APPROACH_MAX);
}
