export const options = {
  methodsPicker: { other: "Other", more: (count: number) => `+${count} more`, remove: (name: string) => `Remove ${name}` },
  photoInput: {
    upload: "Upload photo",
    replace: "Replace photo",
    remove: "Remove photo",
  },
  itemHeader: {
    hide: "Hide",
    show: "Show",
    remove: "Remove",
  },
  readOnlyRow: {
    account: "Change in Account",
    schedule: "Change in Schedule",
  },
  yearsOfPractice: ["Less than a year", "1–3 years", "3–5 years", "5–10 years", "More than 10 years"],
  methodologyCategories: {
    cbt_behavioral: "CBT and behavioural",
    psychodynamic: "Psychodynamic",
    humanistic: "Humanistic",
    systemic: "Systemic and family",
    brief_postmodern: "Brief and postmodern",
    trauma_body: "Trauma and body",
    mindfulness: "Mindfulness",
    expressive: "Expressive",
    coaching: "Coaching",
    integrative: "Integrative",
  },
};

export type OptionsStrings = typeof options;
