export const siteClaim = {
  title: 'Take the site from the draft?',
  body: 'A site draft was prepared for you. Take it as your site? You can change everything later.',
  later: 'Not now',
  confirm: 'Take the site',
  hasSite: 'You already have a site, the draft was not applied.',
  gone: 'The draft is no longer available.',
  failed: 'Could not take the site. Try again.',
};

export type SiteClaimStrings = typeof siteClaim;
