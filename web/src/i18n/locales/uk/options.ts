import type { OptionsStrings } from '../en/options';

export const options: OptionsStrings = {
  methodsPicker: { other: "Інше", more: (count: number) => `ще +${count}`, remove: (name: string) => `Прибрати: ${name}` },
  photoInput: {
    upload: "Завантажити фото",
    replace: "Замінити фото",
    remove: "Видалити фото",
  },
  itemHeader: {
    hide: "Приховати",
    show: "Показати",
    remove: "Видалити",
  },
  readOnlyRow: {
    account: "Змінити в акаунті",
    schedule: "Змінити в розкладі",
  },
  yearsOfPractice: ["Менше року", "1–3 роки", "3–5 років", "5–10 років", "Понад 10 років"],
  methodologyCategories: {
    cbt_behavioral: "КПТ і поведінкові",
    psychodynamic: "Психодинамічні",
    humanistic: "Гуманістичні",
    systemic: "Системні та сімейні",
    brief_postmodern: "Короткострокові та постмодерн",
    trauma_body: "Травма і тіло",
    mindfulness: "Усвідомленість",
    expressive: "Експресивні",
    coaching: "Коучинг",
    integrative: "Інтегративні",
  },
};
