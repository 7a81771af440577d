export const sectionToggles = {
  schedule: {
    title: "Schedule",
    lead: "Keep sessions, blocked time and clients’ booking requests in one calendar.",
    b1: "See the week at a glance and move sessions by dragging them.",
    b2: "Repeat sessions weekly, every two weeks or on your own rule.",
    b3: "Let clients ask for a free slot on your page — you confirm each request.",
    b4: "Add your sessions to Google or Apple Calendar.",
    turnOn: "Turn on the schedule",
    turnOffTitle: "Turn off the schedule?",
    turnOffBody: "The Schedule tab and online booking disappear. Your appointments are kept and come back when you turn it on again.",
    turnOff: "Turn off",
    saveFailed: "Couldn't save the setting. Please try again.",
    callout: "Client booked online. Waiting for your confirmation",
    sample1: "Maria",
    sample2: "Alex",
    sample3: "Kate",
    sample4: "Tom",
    switchAria: "Schedule",
  },
};

export type SectionTogglesStrings = typeof sectionToggles;
