import type { SiteStrings } from '../en/site';

export const site: SiteStrings = {
  design: {
    colorsTitle: "Farben",
    styleTitle: "Stil",
    hue: "Farbton",
    count: "Akzentfarben",
    character: "Charakter",
    font: "Schrift",
    shape: "Ecken",
    fromPhoto: "Aus dem Foto",
    randomColors: "Zufällige Farben",
    randomStyle: "Zufälliger Stil",
    back: "Zurück zur vorherigen",
    hues: {
      neutral: "Neutral", red: "Rot", clay: "Ton", amber: "Bernstein", olive: "Oliv", green: "Grün", mint: "Minze",
      teal: "Petrol", sky: "Himmel", blue: "Blau", violet: "Violett", plum: "Pflaume", rose: "Rosé",
    },
    characters: { paper: "Papier", pastel: "Pastell", graphic: "Grafisch", color: "Farbig", deep: "Tief", night: "Nacht" },
    fonts: { modern: "Modern", book: "Buch", elegant: "Elegant", editorial: "Editorial", soft: "Weich", geo: "Geometrisch", hand: "Handschrift" },
    shapes: { round: "Rund", soft: "Weich", sharp: "Eckig" },
  },
};
