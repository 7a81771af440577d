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
