import type { OptionsStrings } from '../en/options';

export const options: OptionsStrings = {
  methodsPicker: { other: "Autre", more: (count: number) => `+${count} de plus`, remove: (name: string) => `Retirer ${name}` },
  photoInput: {
    upload: "Ajouter une photo",
    replace: "Remplacer la photo",
    remove: "Supprimer la photo",
  },
  itemHeader: {
    hide: "Masquer",
    show: "Afficher",
    remove: "Supprimer",
  },
  readOnlyRow: {
    account: "Modifier dans Compte",
    schedule: "Modifier dans Agenda",
  },
  yearsOfPractice: ["Moins d’un an", "1 à 3 ans", "3 à 5 ans", "5 à 10 ans", "Plus de 10 ans"],
  methodologyCategories: {
    cbt_behavioral: "TCC et comportementales",
    psychodynamic: "Psychodynamiques",
    humanistic: "Humanistes",
    systemic: "Systémiques et familiales",
    brief_postmodern: "Brèves et postmodernes",
    trauma_body: "Trauma et corps",
    mindfulness: "Pleine conscience",
    expressive: "Expressives",
    coaching: "Coaching",
    integrative: "Intégratives",
  },
};
