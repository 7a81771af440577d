import type { OnboardingStrings } from '../en/onboarding';

export const onboarding: OnboardingStrings = {
  validation: {
    empty: "Choisissez un nom d’utilisateur",
    tooShort: "Au moins 3 caractères",
    tooLong: "30 caractères au maximum",
    invalid: "Utilisez uniquement des minuscules, des chiffres et _",
    reserved: "Ce nom d’utilisateur est réservé",
    taken: "Ce nom d’utilisateur est déjà pris",
    unknown: "Impossible de vérifier la disponibilité. Vérifiez votre connexion.",
  },
  username: { checking: "Vérification de la disponibilité", available: "Nom d’utilisateur disponible" },
};
