import type { OptionsStrings } from '../en/options';

export const options: OptionsStrings = {
  methodsPicker: { other: "Другое", more: (count: number) => `ещё +${count}`, remove: (name: string) => `Убрать: ${name}` },
  photoInput: {
    upload: "Загрузить фото",
    replace: "Заменить фото",
    remove: "Удалить фото",
  },
  itemHeader: {
    hide: "Скрыть",
    show: "Показать",
    remove: "Удалить",
  },
  readOnlyRow: {
    account: "Изменить в аккаунте",
    schedule: "Изменить в расписании",
  },
  yearsOfPractice: ["Меньше года", "1–3 года", "3–5 лет", "5–10 лет", "Больше 10 лет"],
  methodologyCategories: {
    cbt_behavioral: "КПТ и поведенческие",
    psychodynamic: "Психодинамические",
    humanistic: "Гуманистические",
    systemic: "Системные и семейные",
    brief_postmodern: "Краткосрочные и постмодерн",
    trauma_body: "Травма и тело",
    mindfulness: "Осознанность",
    expressive: "Экспрессивные",
    coaching: "Коучинг",
    integrative: "Интегративные",
  },
};
