// What pages, the shell and other features use of this feature.
export { BLOCK_ORDER, DEFAULT_ADDED, PICKER_BLOCKS, insertBlock, isBlockId, pickerOrder } from './lib/blocks';
export type { BlockId } from './lib/blocks';
export { NEW_DOCUMENT_PALETTE, SOCIAL_TYPES, isShown, normaliseContent, normaliseSettings, normaliseTheme } from './lib/document';
export type { BookMode, Format, Review, Service, SiteContent, SiteSettings, SiteTheme, SocialType } from './lib/document';
export {
  CHARACTERS,
  COUNTS,
  DEFAULT_PALETTE_ID,
  HUES,
  HUE_ANGLES,
  LEGACY_PALETTES,
  allPaletteIds,
  isDark,
  paletteId,
  paletteRow,
  parsePalette,
  resolvePalette,
  swatchColor,
} from './lib/palettes';
export type { AccentCount, Character, Hue, Palette, PaletteRow } from './lib/palettes';
export { DEFAULT_FONT, DEFAULT_SHAPE, FONTS, FONT_SAMPLE, SHAPES, fontStylesheetUrl } from './lib/fonts';
export { HUE_SAMPLE_SIZE, nearestHue, photoHue } from './lib/photoHue';
export { AUTOSAVE_DELAY_MS, Autosave } from './lib/autosave';
export type { AutosaveDeps } from './lib/autosave';
export { AVATAR_BUCKET, SITE_PHOTO_BUCKET, isSitePhotoPath, newPhotoPath, referencedPhotos, sweepSelection } from './lib/photos';
export { checkLink, colleagueUsername, isWebUrl, safeHref } from './lib/links';
export { showPlaceholders, storePlaceholders } from './lib/faq';
export type { FaqValues } from './lib/faq';
export { classifySource } from './lib/blog';
export type { SourceKind } from './lib/blog';
export { MAX_PROCESS_STEPS, automaticSteps } from './lib/process';
export type { ProcessContext, ProcessStep } from './lib/process';
export { educationHours, effectiveBookMode, needsFilling, nextServiceTitle, packageTotal } from './lib/content';
export {
  PERIODS,
  changeBadge,
  chartOf,
  clickRows,
  countryRows,
  flagOf,
  funnel,
  heatMap,
  parseReport,
  phoneShare,
  replyLate,
  replyTime,
  sourceRows,
} from './lib/stats';
export type { Chart, FunnelStep, Period, StatsReport } from './lib/stats';
export { composeSettings, draftAddress, draftProfile, isDraftToken, openDraft, readAnswers } from './lib/draft';
export type { WizardAnswers } from './lib/draft';
export { UNDO_LIMIT, followPhoto, pickOf, randomPalette, randomStyle, withPalette } from './lib/design';
export { DesignTab } from './components/DesignTab';
export type { DesignTabProps } from './components/DesignTab';
export { loadSite, methodLabels, removeSitePhotos, saveSite } from './api/site';
export { officeAddress, ownerVisitUrl, publicAddress, withoutScheme } from './lib/addresses';
export type { LoadResult, LoadedSite, SiteMethod, SiteProfile } from './api/site';
export {
  moderationError,
  readFeedbackSettings,
  reviewLists,
  showsReviewsTab,
  siteReviewId,
  withModeratedReview,
  withReviewHidden,
} from './lib/reviews';
export type { FeedbackSettings, ReviewLists, Submission } from './lib/reviews';
export { socialChips, suggestedSocials } from './lib/socials';
export { DISMISSED_TIPS_KEY, TIP_ORDER, currentTip } from './lib/tips';
export { AVATAR_MIN_LEFT_MS, SIGNED_URL_SECONDS, SITE_URL_CHECK_MS, SITE_URL_REFRESH_MS, avatarUrlUsable, dueForRefresh } from './lib/signedUrls';
export {
  MAX_SIDE,
  PHOTO_LADDER,
  PREPARED_QUALITY,
  UNDO_IMAGES,
  blurApplies,
  clampZoom,
  dragEdge,
  dragRect,
  firstThatFits,
  fitWithin,
  grabbedEdge,
  keepPrepared,
  minCropSide,
  needsPreparation,
  pixelBlock,
  wheelZoom,
} from './lib/imageMath';
export { INVITE_LINKS_MAX, INVITE_MESSAGE_MAX, readColleagueDraft, telegramShareUrl, whatsappShareUrl } from './lib/colleagues';
export type { ColleagueDraft } from './lib/colleagues';
export { SiteDraftsPage } from './components/SiteDraftsPage';
export { CreateWizard } from './components/CreateWizard';
export { SiteEditor } from './components/SiteEditor';
export type { SiteEditorProps } from './components/SiteEditor';
export { BlockEditor, BlogEditor, PricesEditor, ReqEditor } from './components/BlockEditors';
export type { EditorContext } from './components/BlockEditors';
export { screenshotProblem } from './lib/screenshot';
export { SiteAnnouncementMount } from './components/SiteAnnouncementMount';
export { SITE_GIFT_EVENT, giveSiteGift } from './components/SiteAnnouncementHost';
export type { GiftRequest } from './components/SiteAnnouncementHost';
export { SiteAnnouncePreview } from './components/SiteAnnouncePreview';
export { announcePreviewFor } from './lib/announce';
export type { AnnouncePreview } from './lib/announce';
