export const schedule = {
  toastSaveFailed: "Couldn’t save the change. Check your connection.",
  errorTitle: "Couldn’t load your schedule",
  errorBody: "Something went wrong while fetching appointments. Check your connection and try again.",
  retryAction: "Retry",
};

export type ScheduleStrings = typeof schedule;
