// The fr dictionary, one file per namespace.
import { locale } from './locale';
import { methodologyNames } from './methodologyNames';
import { connectivityOffline } from './connectivityOffline';
import { siteClaim } from './siteClaim';
import { sessionCard } from './sessionCard';
import { language } from './language';
import { brand } from './brand';
import { meta } from './meta';
import { setup } from './setup';
import { loading } from './loading';
import { updater } from './updater';
import { whatsNew } from './whatsNew';
import { auth } from './auth';
import { accountLoadError } from './accountLoadError';
import { onboarding } from './onboarding';
import { errors } from './errors';
import { callback } from './callback';
import { main } from './main';
import { clientPage } from './clientPage';
import { clientTests } from './clientTests';
import { clientFeedback } from './clientFeedback';
import { clientNotes } from './clientNotes';
import { sessionPage } from './sessionPage';
import { quickStart } from './quickStart';
import { reflect } from './reflect';
import { exportDoc } from './exportDoc';
import { insights } from './insights';
import { vaxo } from './vaxo';
import { vaxoAssistant } from './vaxoAssistant';
import { site } from './site';
import { siteAnnounce } from './siteAnnounce';
import { sectionToggles } from './sectionToggles';
import { siteDraft } from './siteDraft';
import { importHistory } from './importHistory';
import { aboutDialog } from './aboutDialog';
import { meetingOverlay } from './meetingOverlay';
import { privacyReminder } from './privacyReminder';
import { tray } from './tray';
import { webRecording } from './webRecording';
import { iosNotifications } from './iosNotifications';
import { iosRecording } from './iosRecording';
import { recordingHandoff } from './recordingHandoff';
import { activeSession } from './activeSession';
import { recordingBackground } from './recordingBackground';
import { schedule } from './schedule';
import { options } from './options';
import { settingsPage } from './settingsPage';
import type { Strings } from '../en';

export const fr: Strings = {
  locale,
  methodologyNames,
  connectivityOffline,
  siteClaim,
  sessionCard,
  language,
  brand,
  meta,
  setup,
  loading,
  updater,
  whatsNew,
  auth,
  accountLoadError,
  onboarding,
  errors,
  callback,
  main,
  clientPage,
  clientTests,
  clientFeedback,
  clientNotes,
  sessionPage,
  quickStart,
  reflect,
  exportDoc,
  insights,
  vaxo,
  vaxoAssistant,
  site,
  siteAnnounce,
  sectionToggles,
  siteDraft,
  importHistory,
  aboutDialog,
  meetingOverlay,
  privacyReminder,
  tray,
  webRecording,
  iosNotifications,
  iosRecording,
  recordingHandoff,
  activeSession,
  recordingBackground,
  schedule,
  options,
  settingsPage,
};
