import type { OptionsStrings } from '../en/options';

export const options: OptionsStrings = {
  methodsPicker: { other: "Outro", more: (count: number) => `+${count} mais`, remove: (name: string) => `Remover ${name}` },
  photoInput: {
    upload: "Enviar foto",
    replace: "Trocar foto",
    remove: "Remover foto",
  },
  itemHeader: {
    hide: "Ocultar",
    show: "Mostrar",
    remove: "Remover",
  },
  readOnlyRow: {
    account: "Alterar em Conta",
    schedule: "Alterar em Agenda",
  },
  yearsOfPractice: ["Menos de um ano", "1–3 anos", "3–5 anos", "5–10 anos", "Mais de 10 anos"],
  methodologyCategories: {
    cbt_behavioral: "TCC e comportamentais",
    psychodynamic: "Psicodinâmicas",
    humanistic: "Humanistas",
    systemic: "Sistêmicas e familiares",
    brief_postmodern: "Breves e pós-modernas",
    trauma_body: "Trauma e corpo",
    mindfulness: "Mindfulness",
    expressive: "Expressivas",
    coaching: "Coaching",
    integrative: "Integrativas",
  },
};
