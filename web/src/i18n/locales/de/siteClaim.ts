import type { SiteClaimStrings } from '../en/siteClaim';

export const siteClaim: SiteClaimStrings = {
  title: 'Website aus dem Entwurf übernehmen?',
  body: 'Für Sie wurde ein Website-Entwurf vorbereitet. Als Ihre Website übernehmen? Sie können später alles ändern.',
  later: 'Nicht jetzt',
  confirm: 'Website übernehmen',
  hasSite: 'Sie haben bereits eine Website, der Entwurf wurde nicht übernommen.',
  gone: 'Der Entwurf ist nicht mehr verfügbar.',
  failed: 'Die Website konnte nicht übernommen werden. Bitte erneut versuchen.',
};
