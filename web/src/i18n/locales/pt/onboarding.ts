import type { OnboardingStrings } from '../en/onboarding';

export const onboarding: OnboardingStrings = {
  validation: {
    empty: "Escolha um nome de usuário",
    tooShort: "Pelo menos 3 caracteres",
    tooLong: "No máximo 30 caracteres",
    invalid: "Use apenas letras minúsculas, números e _",
    reserved: "Este nome de usuário é reservado",
    taken: "Este nome de usuário já está em uso",
    unknown: "Não foi possível verificar a disponibilidade. Verifique sua conexão.",
  },
  username: { checking: "Verificando disponibilidade", available: "Nome de usuário disponível" },
};
