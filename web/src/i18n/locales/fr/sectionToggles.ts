import type { SectionTogglesStrings } from '../en/sectionToggles';

export const sectionToggles: SectionTogglesStrings = {
  schedule: {
    title: "Agenda",
    lead: "Séances, créneaux bloqués et demandes des clients dans un seul calendrier.",
    b1: "Voyez la semaine d’un coup d’œil et déplacez les séances en les faisant glisser.",
    b2: "Répétez les séances chaque semaine, toutes les deux semaines ou selon votre règle.",
    b3: "Les clients demandent un créneau libre sur votre page et vous confirmez chaque demande.",
    b4: "Ajoutez vos séances à Google Agenda ou Calendrier Apple.",
    turnOn: "Activer l’agenda",
    turnOffTitle: "Désactiver l’agenda ?",
    turnOffBody: "L’onglet Agenda et la réservation en ligne disparaissent. Vos rendez-vous sont conservés et reviennent quand vous le réactivez.",
    turnOff: "Désactiver",
    saveFailed: "Impossible d’enregistrer le réglage. Réessayez.",
    callout: "Un client a réservé en ligne. En attente de votre confirmation",
    sample1: "Marie",
    sample2: "Alex",
    sample3: "Léa",
    sample4: "Tom",
    switchAria: "Agenda",
  },
};
