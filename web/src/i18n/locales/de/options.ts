import type { OptionsStrings } from '../en/options';

export const options: OptionsStrings = {
  methodsPicker: { other: "Andere", more: (count: number) => `+${count} weitere`, remove: (name: string) => `${name} entfernen` },
  photoInput: {
    upload: "Foto hochladen",
    replace: "Foto ersetzen",
    remove: "Foto entfernen",
  },
  itemHeader: {
    hide: "Ausblenden",
    show: "Einblenden",
    remove: "Entfernen",
  },
  readOnlyRow: {
    account: "Im Konto ändern",
    schedule: "Im Kalender ändern",
  },
  yearsOfPractice: ["Weniger als ein Jahr", "1–3 Jahre", "3–5 Jahre", "5–10 Jahre", "Mehr als 10 Jahre"],
  methodologyCategories: {
    cbt_behavioral: "KVT und verhaltensorientiert",
    psychodynamic: "Psychodynamisch",
    humanistic: "Humanistisch",
    systemic: "Systemisch und familienorientiert",
    brief_postmodern: "Kurzzeit und postmodern",
    trauma_body: "Trauma und Körper",
    mindfulness: "Achtsamkeit",
    expressive: "Expressiv",
    coaching: "Coaching",
    integrative: "Integrativ",
  },
};
