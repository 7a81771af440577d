import type { UpdaterStrings } from '../en/updater';

export const updater: UpdaterStrings = {
  readyToast: (version: string) => `Vantor v${version} готов к установке.`,
  downloading: 'Обновление загружается в фоне.',
  downloadDeferred: 'Найдено обновление. Vantor загрузит его после окончания записи.',
  failed: 'Не удалось обновиться. Попробуйте позже.',
  upToDate: 'У вас последняя версия Vantor.',
  unsupported: 'Обновления доступны в настольном приложении Vantor.',
  available: (version: string) => `Доступна версия Vantor v${version}`,
  installBusy: 'Дождитесь окончания записи и загрузки, затем обновите Vantor.',
  installing: 'Устанавливаем обновление…',
  noticeTitle: (version: string) => `Vantor v${version} готов`,
  installAction: 'Обновить и перезапустить',
  getItAt: (site: string) => `Скачайте новую версию на ${site}.`,
  downloadAction: 'Скачать',
};
