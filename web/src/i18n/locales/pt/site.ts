import type { SiteStrings } from '../en/site';

export const site: SiteStrings = {
  design: {
    colorsTitle: "Cores",
    styleTitle: "Estilo",
    hue: "Tom",
    count: "Cores de destaque",
    character: "Caráter",
    font: "Fonte",
    shape: "Cantos",
    fromPhoto: "Da foto",
    randomColors: "Cores aleatórias",
    randomStyle: "Estilo aleatório",
    back: "Voltar ao anterior",
    hues: {
      neutral: "Neutro", red: "Vermelho", clay: "Argila", amber: "Âmbar", olive: "Oliva", green: "Verde", mint: "Menta",
      teal: "Azul-petróleo", sky: "Céu", blue: "Azul", violet: "Violeta", plum: "Ameixa", rose: "Rosa",
    },
    characters: { paper: "Papel", pastel: "Pastel", graphic: "Gráfico", color: "Cor", deep: "Profundo", night: "Noite" },
    fonts: { modern: "Moderna", book: "Livro", elegant: "Elegante", editorial: "Editorial", soft: "Suave", geo: "Geométrica", hand: "Manuscrita" },
    shapes: { round: "Arredondados", soft: "Suaves", sharp: "Retos" },
  },
};
