export type PluralCategory = 'zero' | 'one' | 'two' | 'few' | 'many' | 'other';
/** Plural forms of one message; each locale fills the categories its plural rules use. */
export type PluralForms = Partial<Record<PluralCategory, string>> & { other: string };
