export const onboarding = {
  validation: {
    empty: "Choose a username",
    tooShort: "At least 3 characters",
    tooLong: "No more than 30 characters",
    invalid: "Use lowercase letters, numbers and _ only",
    reserved: "This username is reserved",
    taken: "This username is already taken",
    unknown: "Couldn't check availability. Check your connection.",
  },
  username: { checking: "Checking availability", available: "Username available" },
};

export type OnboardingStrings = typeof onboarding;
