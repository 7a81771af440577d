import type { OnboardingStrings } from '../en/onboarding';

export const onboarding: OnboardingStrings = {
  validation: {
    empty: "Elige un nombre de usuario",
    tooShort: "Al menos 3 caracteres",
    tooLong: "No más de 30 caracteres",
    invalid: "Usa solo minúsculas, números y _",
    reserved: "Este nombre de usuario está reservado",
    taken: "Este nombre de usuario ya está en uso",
    unknown: "No se pudo comprobar la disponibilidad. Revisa tu conexión.",
  },
  username: { checking: "Comprobando disponibilidad", available: "Nombre de usuario disponible" },
};
