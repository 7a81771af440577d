import type { OptionsStrings } from '../en/options';

export const options: OptionsStrings = {
  methodsPicker: { other: "Otro", more: (count: number) => `+${count} más`, remove: (name: string) => `Quitar ${name}` },
  photoInput: {
    upload: "Subir foto",
    replace: "Cambiar foto",
    remove: "Quitar foto",
  },
  itemHeader: {
    hide: "Ocultar",
    show: "Mostrar",
    remove: "Eliminar",
  },
  readOnlyRow: {
    account: "Cambiar en Cuenta",
    schedule: "Cambiar en Agenda",
  },
  yearsOfPractice: ["Menos de un año", "1–3 años", "3–5 años", "5–10 años", "Más de 10 años"],
  methodologyCategories: {
    cbt_behavioral: "TCC y conductuales",
    psychodynamic: "Psicodinámicas",
    humanistic: "Humanistas",
    systemic: "Sistémicas y familiares",
    brief_postmodern: "Breves y posmodernas",
    trauma_body: "Trauma y cuerpo",
    mindfulness: "Mindfulness",
    expressive: "Expresivas",
    coaching: "Coaching",
    integrative: "Integrativas",
  },
};
