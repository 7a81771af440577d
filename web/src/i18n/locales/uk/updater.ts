import type { UpdaterStrings } from '../en/updater';

export const updater: UpdaterStrings = {
  readyToast: (version: string) => `Vantor v${version} готовий до встановлення.`,
  downloading: 'Оновлення завантажується у фоні.',
  downloadDeferred: 'Знайдено оновлення. Vantor завантажить його після завершення запису.',
  failed: 'Не вдалося оновитися. Спробуйте пізніше.',
  upToDate: 'У вас остання версія Vantor.',
  unsupported: 'Оновлення доступні в настільному застосунку Vantor.',
  available: (version: string) => `Доступна версія Vantor v${version}`,
  installBusy: 'Дочекайтеся завершення запису й завантаження, потім оновіть Vantor.',
  installing: 'Встановлюємо оновлення…',
  noticeTitle: (version: string) => `Vantor v${version} готовий`,
  installAction: 'Оновити й перезапустити',
  getItAt: (site: string) => `Завантажте нову версію з ${site}.`,
  downloadAction: 'Завантажити',
};
