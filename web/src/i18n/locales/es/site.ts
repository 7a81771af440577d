import type { SiteStrings } from '../en/site';

export const site: SiteStrings = {
  design: {
    colorsTitle: "Colores",
    styleTitle: "Estilo",
    hue: "Tono",
    count: "Colores de acento",
    character: "Carácter",
    font: "Tipografía",
    shape: "Esquinas",
    fromPhoto: "Desde la foto",
    randomColors: "Colores al azar",
    randomStyle: "Estilo al azar",
    back: "Volver al anterior",
    hues: {
      neutral: "Neutro", red: "Rojo", clay: "Arcilla", amber: "Ámbar", olive: "Oliva", green: "Verde", mint: "Menta",
      teal: "Verde azulado", sky: "Cielo", blue: "Azul", violet: "Violeta", plum: "Ciruela", rose: "Rosa",
    },
    characters: { paper: "Papel", pastel: "Pastel", graphic: "Gráfico", color: "Color", deep: "Profundo", night: "Noche" },
    fonts: { modern: "Moderna", book: "Libro", elegant: "Elegante", editorial: "Editorial", soft: "Suave", geo: "Geométrica", hand: "Manuscrita" },
    shapes: { round: "Redondas", soft: "Suaves", sharp: "Rectas" },
  },
};
