import type { OnboardingStrings } from '../en/onboarding';

export const onboarding: OnboardingStrings = {
  validation: {
    empty: "Оберіть ім’я користувача",
    tooShort: "Щонайменше 3 символи",
    tooLong: "Не більше 30 символів",
    invalid: "Лише малі латинські літери, цифри та _",
    reserved: "Це ім’я зарезервоване",
    taken: "Це ім’я вже зайняте",
    unknown: "Не вдалося перевірити доступність. Перевірте з’єднання.",
  },
  username: { checking: "Перевіряємо доступність", available: "Ім’я вільне" },
};
