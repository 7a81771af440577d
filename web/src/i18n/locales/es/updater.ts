import type { UpdaterStrings } from '../en/updater';

export const updater: UpdaterStrings = {
  readyToast: (version: string) => `Vantor v${version} está listo para instalarse.`,
  downloading: 'La actualización se está descargando en segundo plano.',
  downloadDeferred: 'Hay una actualización. Vantor la descargará cuando termine la grabación.',
  failed: 'No se pudo actualizar. Inténtalo más tarde.',
  upToDate: 'Vantor está actualizado.',
  unsupported: 'Las actualizaciones están disponibles en la app de escritorio de Vantor.',
  available: (version: string) => `Vantor v${version} está disponible`,
  installBusy: 'Espera a que terminen la grabación y la subida y luego actualiza Vantor.',
  installing: 'Instalando la actualización…',
  noticeTitle: (version: string) => `Vantor v${version} está listo`,
  installAction: 'Actualizar y reiniciar',
  getItAt: (site: string) => `Descarga la nueva versión en ${site}.`,
  downloadAction: 'Descargar',
};
