import type { SiteStrings } from '../en/site';

export const site: SiteStrings = {
  design: {
    colorsTitle: "Цвета",
    styleTitle: "Стиль",
    hue: "Оттенок",
    count: "Акцентные цвета",
    character: "Характер",
    font: "Шрифт",
    shape: "Углы",
    fromPhoto: "По фото",
    randomColors: "Случайные цвета",
    randomStyle: "Случайный стиль",
    back: "Вернуть предыдущее",
    hues: {
      neutral: "Нейтральный", red: "Красный", clay: "Глина", amber: "Янтарь", olive: "Олива", green: "Зелёный", mint: "Мята",
      teal: "Бирюза", sky: "Небо", blue: "Синий", violet: "Фиолетовый", plum: "Слива", rose: "Роза",
    },
    characters: { paper: "Бумага", pastel: "Пастель", graphic: "Графика", color: "Цвет", deep: "Глубина", night: "Ночь" },
    fonts: { modern: "Современный", book: "Книжный", elegant: "Изящный", editorial: "Журнальный", soft: "Мягкий", geo: "Геометрический", hand: "Рукописный" },
    shapes: { round: "Круглые", soft: "Мягкие", sharp: "Острые" },
  },
};
