export const iosNotifications = {};

export type IosNotificationsStrings = typeof iosNotifications;
