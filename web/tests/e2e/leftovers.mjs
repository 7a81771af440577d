// What a rendered page must never show: a dictionary key, a placeholder nobody filled in, a value
// that was never text, or, in another locale, English that has a translation.

const PROBE = '⟦·⟧';

/** Each leaf of a dictionary with its dotted path; functions are called with probe arguments. */
function leaves(value, prefix, out) {
  if (typeof value === 'string') out.set(prefix, value);
  else if (typeof value === 'function') {
    try {
      const text = value(...Array.from({ length: value.length }, () => PROBE));
      if (typeof text === 'string') out.set(prefix, text);
    } catch {
      /* a function that needs real arguments is left out */
    }
  } else if (Array.isArray(value)) value.forEach((v, i) => leaves(v, `${prefix}[${i}]`, out));
  else if (value && typeof value === 'object') {
    for (const [k, v] of Object.entries(value)) leaves(v, prefix ? `${prefix}.${k}` : k, out);
  }
  return out;
}

const words = (s) => s.replace(/\s+/g, ' ').trim();

/**
 * The problems in a page's text for a locale. `dicts` is every locale's dictionary (see
 * dictionaries.mjs); English phrases count as untranslated only where the locale says it otherwise.
 */
export function findLeftovers(text, locale, dicts) {
  const problems = [];
  const shown = words(text.replace(/\u00a0/g, ' '));
  const en = leaves(dicts.en, '', new Map());
  const own = leaves(dicts[locale] ?? dicts.en, '', new Map());

  const keyPattern = /\b[a-z][A-Za-z0-9]*(?:\.[A-Za-z0-9_]+)+\b/g;
  for (const m of shown.matchAll(keyPattern)) {
    if (en.has(m[0]) || own.has(m[0])) problems.push(`key ${m[0]}`);
  }
  const placeholders = new Set();
  for (const t of [...en.values(), ...own.values()]) for (const m of t.matchAll(/\{(\w+)\}/g)) placeholders.add(m[0]);
  for (const p of placeholders) if (shown.includes(p)) problems.push(`placeholder ${p}`);
  for (const bad of ['undefined', '[object Object]', 'NaN']) {
    if (new RegExp(`(^|[^\\w])${bad.replace(/[[\]]/g, '\\$&')}($|[^\\w])`).test(shown)) problems.push(`value ${bad}`);
  }
  if (locale !== 'en') {
    const hits = [];
    for (const [key, english] of en) {
      const translated = own.get(key);
      const phrase = words(english);
      // Short words ("OK", "Email") are often the same in both; a phrase is not.
      if (translated === undefined || words(translated) === phrase || phrase.includes(PROBE) || !/\s/.test(phrase) || phrase.length < 12) continue;
      if (shown.includes(phrase)) hits.push([key, phrase]);
    }
    // A phrase seen only inside a longer untranslated one is that one's problem, not its own.
    for (const [key, phrase] of hits) {
      if (!hits.some(([, other]) => other !== phrase && other.includes(phrase))) problems.push(`untranslated ${key}: "${phrase}"`);
    }
  }
  return [...new Set(problems)];
}

/** The text a person sees or hears on the page: the body's text and the labels of its elements. */
export async function pageText(page) {
  return page.evaluate(() => {
    const parts = [document.body.innerText];
    for (const el of document.querySelectorAll('[aria-label], [title], [placeholder], img[alt]')) {
      for (const attr of ['aria-label', 'title', 'placeholder', 'alt']) {
        const v = el.getAttribute(attr);
        if (v) parts.push(v);
      }
    }
    return parts.join('\n');
  });
}

/** The page's leftovers, for the browser suite and the screenshot tool. */
export async function leftoversOn(page, locale, dicts) {
  return findLeftovers(await pageText(page), locale, dicts);
}
