import type { PrivacyReminderStrings } from '../en/privacyReminder';

export const privacyReminder: PrivacyReminderStrings = {
  title: "Попередьте клієнта",
  body: "Vantor не приєднується до дзвінка і не видимий клієнту. Перед початком скажіть клієнту про запис і отримайте його згоду.",
  example: "Наприклад: «Я ввімкну запис, щоб після сесії підготувати підсумок, — ви не проти?»",
  dismiss: "Зрозуміло",
};
