export const site = {
  design: {
    colorsTitle: "Colors",
    styleTitle: "Style",
    hue: "Hue",
    count: "Accent colors",
    character: "Character",
    font: "Font",
    shape: "Corners",
    fromPhoto: "From photo",
    randomColors: "Random colors",
    randomStyle: "Random style",
    back: "Back to previous",
    hues: {
      neutral: "Neutral", red: "Red", clay: "Clay", amber: "Amber", olive: "Olive", green: "Green", mint: "Mint",
      teal: "Teal", sky: "Sky", blue: "Blue", violet: "Violet", plum: "Plum", rose: "Rose",
    },
    characters: { paper: "Paper", pastel: "Pastel", graphic: "Graphic", color: "Color", deep: "Deep", night: "Night" },
    fonts: { modern: "Modern", book: "Book", elegant: "Elegant", editorial: "Editorial", soft: "Soft", geo: "Geometric", hand: "Handwritten" },
    shapes: { round: "Round", soft: "Soft", sharp: "Sharp" },
  },
};

export type SiteStrings = typeof site;
