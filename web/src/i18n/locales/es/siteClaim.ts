import type { SiteClaimStrings } from '../en/siteClaim';

export const siteClaim: SiteClaimStrings = {
  title: '¿Quedarte con el sitio del borrador?',
  body: 'Te hemos preparado un borrador de sitio. ¿Lo quieres como tu sitio? Podrás cambiarlo todo después.',
  later: 'Ahora no',
  confirm: 'Quedarme con el sitio',
  hasSite: 'Ya tienes un sitio; el borrador no se ha aplicado.',
  gone: 'El borrador ya no está disponible.',
  failed: 'No se pudo tomar el sitio. Inténtalo de nuevo.',
};
