import type { SiteStrings } from '../en/site';

export const site: SiteStrings = {
  design: {
    colorsTitle: "Couleurs",
    styleTitle: "Style",
    hue: "Teinte",
    count: "Couleurs d’accent",
    character: "Caractère",
    font: "Police",
    shape: "Coins",
    fromPhoto: "D’après la photo",
    randomColors: "Couleurs au hasard",
    randomStyle: "Style au hasard",
    back: "Revenir au précédent",
    hues: {
      neutral: "Neutre", red: "Rouge", clay: "Argile", amber: "Ambre", olive: "Olive", green: "Vert", mint: "Menthe",
      teal: "Sarcelle", sky: "Ciel", blue: "Bleu", violet: "Violet", plum: "Prune", rose: "Rose",
    },
    characters: { paper: "Papier", pastel: "Pastel", graphic: "Graphique", color: "Couleur", deep: "Profond", night: "Nuit" },
    fonts: { modern: "Moderne", book: "Livre", elegant: "Élégante", editorial: "Éditoriale", soft: "Douce", geo: "Géométrique", hand: "Manuscrite" },
    shapes: { round: "Arrondis", soft: "Doux", sharp: "Droits" },
  },
};
