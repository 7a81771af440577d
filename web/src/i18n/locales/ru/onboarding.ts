import type { OnboardingStrings } from '../en/onboarding';

export const onboarding: OnboardingStrings = {
  validation: {
    empty: "Выберите имя пользователя",
    tooShort: "Не меньше 3 символов",
    tooLong: "Не больше 30 символов",
    invalid: "Только строчные латинские буквы, цифры и _",
    reserved: "Это имя зарезервировано",
    taken: "Это имя уже занято",
    unknown: "Не удалось проверить доступность. Проверьте подключение.",
  },
  username: { checking: "Проверяем доступность", available: "Имя свободно" },
};
