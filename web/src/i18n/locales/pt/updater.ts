import type { UpdaterStrings } from '../en/updater';

export const updater: UpdaterStrings = {
  readyToast: (version: string) => `O Vantor v${version} está pronto para instalar.`,
  downloading: 'A atualização está sendo baixada em segundo plano.',
  downloadDeferred: 'Atualização encontrada. O Vantor vai baixá-la quando a gravação terminar.',
  failed: 'A atualização falhou. Tente novamente mais tarde.',
  upToDate: 'O Vantor está atualizado.',
  unsupported: 'As atualizações estão disponíveis no app para computador do Vantor.',
  available: (version: string) => `O Vantor v${version} está disponível`,
  installBusy: 'Espere a gravação e o envio terminarem e depois atualize o Vantor.',
  installing: 'Instalando a atualização…',
  noticeTitle: (version: string) => `O Vantor v${version} está pronto`,
  installAction: 'Atualizar e reiniciar',
  getItAt: (site: string) => `Baixe a nova versão em ${site}.`,
  downloadAction: 'Baixar',
};
