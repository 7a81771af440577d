import type { IosNotificationsStrings } from '../en/iosNotifications';

export const iosNotifications: IosNotificationsStrings = {};
