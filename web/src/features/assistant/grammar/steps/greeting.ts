// Step 2: a bare greeting in another language opens the help card.
import type { CompiledVocabulary } from '@/features/assistant/vocabulary/compile';

export function isGreeting(raw: string, v: CompiledVocabulary): boolean {
  const t = raw
    .trim()
    .toLowerCase()
    .replace(/ё/g, 'е')
    .replace(/[¿¡]/g, '')
    .replace(/[\s\p{P}]+/gu, ' ')
    .replace(/(?<![\p{L}\p{N}])(?:ваксо|vaxo)(?![\p{L}\p{N}])/gu, ' ')
    .replace(/\s+/gu, ' ')
    .trim();
  if (t === '' || t.length > 40) return false;
  return (v.keyed.app_words.get('greeting') ?? []).includes(t);
}
