import type { PrivacyReminderStrings } from '../en/privacyReminder';

export const privacyReminder: PrivacyReminderStrings = {
  title: "Предупредите клиента",
  body: "Vantor не подключается к звонку и не виден клиенту. Перед началом скажите клиенту о записи и получите его согласие.",
  example: "Например: «Я включу запись, чтобы после сессии подготовить итог, — вы не против?»",
  dismiss: "Понятно",
};
