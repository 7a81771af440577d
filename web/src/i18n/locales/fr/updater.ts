import type { UpdaterStrings } from '../en/updater';

export const updater: UpdaterStrings = {
  readyToast: (version: string) => `Vantor v${version} est prêt à être installé.`,
  downloading: 'La mise à jour se télécharge en arrière-plan.',
  downloadDeferred: 'Mise à jour trouvée. Vantor la téléchargera après l’enregistrement.',
  failed: 'La mise à jour a échoué. Réessayez plus tard.',
  upToDate: 'Vantor est à jour.',
  unsupported: 'Les mises à jour sont disponibles dans l’app de bureau Vantor.',
  available: (version: string) => `Vantor v${version} est disponible`,
  installBusy: 'Attendez la fin de l’enregistrement et de l’envoi, puis mettez Vantor à jour.',
  installing: 'Installation de la mise à jour…',
  noticeTitle: (version: string) => `Vantor v${version} est prêt`,
  installAction: 'Mettre à jour et redémarrer',
  getItAt: (site: string) => `Téléchargez la nouvelle version sur ${site}.`,
  downloadAction: 'Télécharger',
};
