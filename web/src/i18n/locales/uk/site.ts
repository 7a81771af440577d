import type { SiteStrings } from '../en/site';

export const site: SiteStrings = {
  design: {
    colorsTitle: "Кольори",
    styleTitle: "Стиль",
    hue: "Відтінок",
    count: "Акцентні кольори",
    character: "Характер",
    font: "Шрифт",
    shape: "Кути",
    fromPhoto: "За фото",
    randomColors: "Випадкові кольори",
    randomStyle: "Випадковий стиль",
    back: "Повернути попереднє",
    hues: {
      neutral: "Нейтральний", red: "Червоний", clay: "Глина", amber: "Бурштин", olive: "Оливка", green: "Зелений", mint: "М’ята",
      teal: "Бірюза", sky: "Небо", blue: "Синій", violet: "Фіолетовий", plum: "Слива", rose: "Троянда",
    },
    characters: { paper: "Папір", pastel: "Пастель", graphic: "Графіка", color: "Колір", deep: "Глибина", night: "Ніч" },
    fonts: { modern: "Сучасний", book: "Книжковий", elegant: "Витончений", editorial: "Журнальний", soft: "М’який", geo: "Геометричний", hand: "Рукописний" },
    shapes: { round: "Круглі", soft: "М’які", sharp: "Гострі" },
  },
};
