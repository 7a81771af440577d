import { useCallback, useEffect, useRef, useState } from 'react';
import { useRouter } from 'next/router';
import Head from 'next/head';
import { PageFrame } from '@/components/PageFrame';
import { useLocale } from '@/i18n/useLocale';
import { getSupabaseClient, getVerifierClient } from '@/cloud/client';
import {
  useSession,
  useAnalyticsUser,
  SignInScreens,
  type AuthCard,
  AuthStage,
  StatusCard,
  completeSignIn,
  isExpiredLinkMessage,
  hasPageRedirect,
  withoutRedirectFields,
  clearSignInStarted,
  peekSignInStarted,
  signOut,
  pendingClaim,
  takeClaimFromAddress,
  useSignedInDuties,
  SiteClaimDialog,
  WebSessionGuard,
  forgetActivity,
  AccountLoadErrorCard,
  BrowserHandoffCard,
  desktopCompletionLink,
} from '@/features/auth';
import { listenDeepLinks, listenSessionLinks } from '@/desktop/deepLinks';
import { isDesktopShell, isMainWindow } from '@/desktop/shell';
import { PAGE_MENU_EVENT, type MenuAction } from '@/desktop/menu';
import { AboutDialog } from '@/features/about';
import { trimPath } from '@/lib/routes';
import { IDLE_FALLBACK_MS, PageWarmer, whenIdle, changedEmail, clearProfileSnapshot, deleteAccountAndLeave, enterTestAuth, leaveTestAuth, testAuthOn, readProfileSnapshot, reportPresence, selectScreen, useAccount, useAccountDuties, useAccountState, useProfileLoad, writeProfileSnapshot } from '@/features/account';
import { track } from '@/analytics';
import { logRecordingRecovery } from '@/features/recording';
import { Workspace } from '@/features/workspace';
import { UploadSessionHost } from '@/features/audioImport';
import { showToast } from '@/lib/toast';
import { setSiteOwnerCookie, settleUnsentBeforeSignOut } from '@/features/browserRecording';
import { OnboardingWizard, PermissionRegate, STARTED_KEY } from '@/features/onboarding';
import { readLocal } from '@/lib/storage';
import { invokeQuiet, listen } from '@/desktop';
import { Button } from '@/ui/Button';
import { MeetingConnectHost, ScheduleTab, useScheduleBadge, watchBookingRequests } from '@/features/schedule';
import { InsightsView, PREVIEW_CLIENTS, insightsPreviewFor } from '@/features/insights';
import { isSupportedLocale } from '@/i18n';
import { AccountPrefetch, PayoutNotifier, SHOW_ABOUT_EVENT, SettingsView, deleteAccount } from '@/features/settings';
import { SiteAnnouncePreview, SiteAnnouncementMount, announcePreviewFor } from '@/features/website';
import { useFlagOn } from '@/analytics/flags';
import { clearSessionPageDataCaches } from '@/features/sessionPage';
import { announceClientsChanged, clientPageCache, warmClientPagesData } from '@/features/clients';

/** A sign-out in a browser first asks about recordings it has not uploaded; "no" keeps everything. */
async function signOutAsking(client: Parameters<typeof signOut>[0], strings: Parameters<typeof signOut>[1], userId: string | null, everywhere = false): Promise<void> {
  if (userId && !isDesktopShell()) {
    const goOn = await settleUnsentBeforeSignOut(userId, () => window.confirm(strings.webRecording.signOutDiscardConfirm));
    if (!goOn) return;
  }
  await signOut(client, strings, { userId, everywhere });
}

export default function HomePage() {
  const router = useRouter();
  const { strings, locale, isReady, setLocale } = useLocale();
  const session = useSession();
  const [card, setCard] = useState<AuthCard>('providers');
  const [notice, setNotice] = useState<{ kind: 'error' | 'status'; text: string } | null>(null);
  const [online, setOnline] = useState(true);
  const [about, setAbout] = useState(false);
  const [autoGoogle, setAutoGoogle] = useState(false);
  const [handoff, setHandoff] = useState<string | null>(null);
  const [expired, setExpired] = useState(false);
  // The desktop program's developer preview: its insights and site announcement screens are drawn here.
  const [preview, setPreview] = useState<Record<string, unknown> | null>(null);
  const stringsRef = useRef(strings);
  stringsRef.current = strings;
  // Test-auth mode shows the shell as if nobody were signed in; the stored session stays untouched.
  const [testAuth, setTestAuth] = useState(false);
  const signedIn = session.status === 'in' && !testAuth;
  const signedInRef = useRef(signedIn);
  signedInRef.current = signedIn;
  const userId = session.status === 'in' && !testAuth ? session.session.user.id : null;
  useAnalyticsUser(userId, session.status !== 'loading');
  const profile = useProfileLoad(signedIn ? getSupabaseClient() : null, userId);
  const [snapshot] = useState(() => (typeof window === 'undefined' ? null : readProfileSnapshot(!isDesktopShell())));
  const loadedProfile = profile.load.status === 'loaded' ? profile.load.profile : null;
  const accountDeps = useRef({
    strings: () => stringsRef.current.main.clientOps,
    loadFailedText: () => stringsRef.current.errors.loadDataFailed,
    navigate: (path: string) => void router.push(path),
    log: (line: string) => logRecordingRecovery(line),
    useClientsSnapshot: isDesktopShell(),
  });
  const store = useAccount(signedIn || testAuth ? getSupabaseClient() : null, userId, accountDeps.current);
  const account = useAccountState(store);
  /** Sign-out: in test-auth mode only this page's state goes. */
  const leave = () => {
    if (testAuth) {
      leaveTestAuth();
      setTestAuth(false);
      store?.reset();
      return;
    }
    const c = getSupabaseClient();
    if (c) void signOutAsking(c, stringsRef.current, userId);
  };
  const duties = useSignedInDuties(
    session.status === 'in' ? getSupabaseClient() : null,
    userId,
    strings,
    locale,
    isReady,
  );

  useEffect(() => {
    const client = userId && isReady ? getSupabaseClient() : null;
    if (client && userId) void reportPresence(client, userId, strings.locale);
  }, [userId, isReady, strings.locale]);

  useEffect(() => {
    if (testAuthOn(isDesktopShell())) setTestAuth(true);
    if (new URLSearchParams(window.location.search).get('auth_screen') === 'email') setCard('email');
    if (takeClaimFromAddress() === 'google') setAutoGoogle(true);
    if (!isDesktopShell()) setHandoff(desktopCompletionLink(window.location.search));
    const update = () => setOnline(navigator.onLine !== false);
    update();
    window.addEventListener('online', update);
    window.addEventListener('offline', update);
    return () => {
      window.removeEventListener('online', update);
      window.removeEventListener('offline', update);
    };
  }, []);

  // A confirmed e-mail change arrives as a new session of the same user.
  const email = session.status === 'in' ? (session.session.user.email ?? '') : '';
  const lastAddress = useRef<{ userId: string; email: string } | null>(null);
  useEffect(() => {
    const next = userId ? { userId, email } : null;
    const changed = changedEmail(lastAddress.current, next);
    lastAddress.current = next;
    if (changed) showToast({ key: 'screen-toast', color: 'positive', message: stringsRef.current.settingsPage.security.confirmedToast(changed), durationMs: 6000 });
  }, [userId, email]);

  // A sign-out starts over at the first card, not where the last sign-in left off.
  const wasSignedIn = useRef(false);
  useEffect(() => {
    if (session.status === 'in') {
      wasSignedIn.current = true;
    } else if (session.status === 'none' && wasSignedIn.current) {
      wasSignedIn.current = false;
      setCard('providers');
      setNotice(null);
    }
  }, [session.status]);

  // The profile snapshot follows the loaded profile; a missing row drops it (onboarding follows).
  useEffect(() => {
    if (!userId || profile.load.status !== 'loaded') return;
    if (profile.load.profile) writeProfileSnapshot(userId, profile.load.profile);
    else clearProfileSnapshot();
  }, [userId, profile.load]);
  useEffect(() => {
    if (session.status === 'none') clearProfileSnapshot();
  }, [session.status]);
  // The therapist's website recognises its owner's browser by the username.
  useEffect(() => {
    if (userId && profile.load.status === 'loaded') setSiteOwnerCookie(profile.load.profile?.username ?? null);
  }, [userId, profile.load]);

  // A start without any session forgets the browser's last-activity time.
  useEffect(() => {
    if (session.status === 'none' && !isDesktopShell()) forgetActivity();
  }, [session.status]);

  useEffect(() => {
    if (!isDesktopShell()) return;
    return listen<Record<string, unknown>>('vantor-dev-preview', (payload) => {
      if (!payload || typeof payload !== 'object') return;
      if (payload.reset === true) return setPreview(null);
      if (isSupportedLocale(payload.locale)) setLocale(payload.locale);
      setPreview((p) => ({ ...(p ?? {}), ...payload }));
    });
  }, [setLocale]);
  const insightsPreview = insightsPreviewFor(typeof preview?.screen === 'string' ? preview.screen : null);
  const announcePreview = announcePreviewFor(preview);

  // Sign-in links handed back by the system browser.
  useEffect(() => {
    const client = getSupabaseClient();
    if (!client || !isDesktopShell() || !isMainWindow()) return;
    return listenDeepLinks('auth', (link) => {
      if (link.path !== '/callback') return;
      void (async () => {
        const s = stringsRef.current;
        const start = peekSignInStarted();
        const hasHash = link.query.has('token_hash');
        const verifier = getVerifierClient();
        if (hasHash && (!start?.email || !verifier)) {
          setExpired(true);
          return;
        }
        const message = await completeSignIn(client, link.url, s, {
          allowUrlTokens: false,
          tokenHashFor: hasHash && start?.email && verifier ? { email: start.email, verifier } : null,
        });
        if (message) {
          if (isExpiredLinkMessage(message, s)) setExpired(true);
          else setNotice({ kind: 'error', text: s.auth.signIn.oauthFailed });
          return;
        }
        clearSignInStarted();
        setNotice(null);
      })();
    });
  }, []);

  // A browser sign-in that came back to this page: finish it, then take its fields off the address.
  useEffect(() => {
    if (isDesktopShell() || !hasPageRedirect(window.location.href)) return;
    const href = window.location.href;
    window.history.replaceState(window.history.state, '', withoutRedirectFields(href));
    const client = getSupabaseClient();
    if (!client) return;
    void completeSignIn(client, href, stringsRef.current).then((message) => {
      if (!message) return;
      if (isExpiredLinkMessage(message, stringsRef.current)) setExpired(true);
      else setNotice({ kind: 'error', text: stringsRef.current.auth.signIn.oauthFailed });
    });
  }, []);

  // New booking requests raise a system notification; the main window alone watches them.
  useEffect(() => {
    const client = userId ? getSupabaseClient() : null;
    if (!client || !userId || !isDesktopShell() || !isMainWindow()) return;
    return watchBookingRequests(client, userId);
  }, [userId]);

  // Session links open the session page once signed in.
  useEffect(() => {
    if (!isDesktopShell() || !isMainWindow()) return;
    return listenSessionLinks((id) => {
      const path = trimPath(router.asPath);
      if (!signedInRef.current || path === '/active-session' || path === `/sessions/${id}`) return;
      void router.push(`/sessions/${id}`);
    });
  }, [router]);

  // Menu actions that belong to this page.
  useEffect(() => {
    const onAction = (e: Event) => {
      const a = (e as CustomEvent<MenuAction>).detail;
      if (a.action === 'about') setAbout(true);
      if (a.action === 'sign_out') leave();
      if (a.action === 'test_auth' && isDesktopShell()) {
        enterTestAuth();
        setTestAuth(true);
        setNotice(null);
        setExpired(false);
      }
    };
    window.addEventListener(PAGE_MENU_EVENT, onAction);
    return () => window.removeEventListener(PAGE_MENU_EVENT, onAction);
  });

  const client = session.status === 'loading' ? null : getSupabaseClient();
  // A wizard started earlier with a stored step is resumed even once the profile exists.
  const [resuming, setResuming] = useState(false);
  useEffect(() => {
    if (userId && readLocal(STARTED_KEY) === '1' && readLocal(`vantor:onboarding-draft:${userId}`)) setResuming(true);
  }, [userId]);
  const screen = selectScreen({
    localeReady: isReady,
    devPreview: insightsPreview !== null || announcePreview !== null,
    testAuth,
    handoff: !!handoff,
    expiredLink: expired,
    online,
    hasBackend: session.status !== 'unconfigured' && (session.status === 'loading' || !!client),
    sessionReading: session.status === 'loading',
    userId,
    profileLoading: signedIn && profile.load.status === 'loading',
    profileFailed: profile.load.status === 'failed',
    profileLoaded: profile.load.status === 'loaded',
    profileExists: !!loadedProfile,
    snapshotUserId: snapshot?.userId ?? null,
    onboardingStarted: false,
    resumingOnboarding: resuming,
  });
  // Changes saved in settings show at once, without reading the profile again.
  const [profilePatch, setProfilePatch] = useState<{ userId: string; patch: Record<string, unknown> } | null>(null);
  const onPhotoSaved = useCallback(
    (patch: Record<string, unknown>) => {
      if (userId) setProfilePatch((p) => ({ userId, patch: { ...(p && p.userId === userId ? p.patch : {}), ...patch } }));
    },
    [userId],
  );
  const baseProfile = testAuth ? null : (loadedProfile ?? (snapshot && (userId === null || snapshot.userId === userId) ? snapshot.profile : null));
  const shownProfile = baseProfile && profilePatch && profilePatch.userId === userId ? { ...baseProfile, ...profilePatch.patch } : baseProfile;
  const siteFlag = useFlagOn('vantor-therapist-site');
  const telegramFlag = useFlagOn('vantor-telegram-bot');
  const referralFlag = useFlagOn('vantor-referral');
  const scheduleFlag = useFlagOn('vantor-schedule');
  const clientTestsFlag = useFlagOn('vantor-client-tests');
  // The About dialog opens when the settings ask for it.
  useEffect(() => {
    const open = () => setAbout(true);
    window.addEventListener(SHOW_ABOUT_EVENT, open);
    return () => window.removeEventListener(SHOW_ABOUT_EVENT, open);
  }, []);
  useAccountDuties({
    client: signedIn ? client : null,
    userId,
    profile: screen === 'shell' ? loadedProfile : null,
    userMeta: session.status === 'in' ? ((session.session.user.user_metadata ?? null) as Record<string, unknown> | null) : null,
    strings,
    desktopMain: isDesktopShell() && isMainWindow(),
    testAuth,
    track: (e) => track(e),
    log: (line) => logRecordingRecovery(line),
    onPhotoSaved: profile.retry,
    clientTestsOn: clientTestsFlag,
    announce: () => announceClientsChanged(),
  });
  // Once a profile shows: account settings at once, the first clients and the session page when idle.
  const [accountPrefetch] = useState(() => new AccountPrefetch());
  const routerRef = useRef(router);
  routerRef.current = router;
  const [warmer] = useState(
    () =>
      new PageWarmer({
        prefetchAccount: () => {
          const c = getSupabaseClient();
          const uid = store?.get().userId;
          if (c && uid) void accountPrefetch.fill(c, uid);
        },
        warmClients: (ids) => {
          const c = getSupabaseClient();
          if (c) void warmClientPagesData(c, ids);
        },
        preloadSessionPage: () => void routerRef.current.prefetch('/sessions/[id]').catch(() => undefined),
      }),
  );
  const warmReady = screen === 'shell' && !!loadedProfile && !!account?.loadedOnce && !!userId;
  const activeIds = useRef<string[]>([]);
  activeIds.current = account?.clients.map((c) => c.id) ?? [];
  useEffect(() => {
    if (!warmReady || !userId) return;
    const cancel = warmer.warm(userId, activeIds.current, (cb) => whenIdle(cb, IDLE_FALLBACK_MS));
    return () => {
      cancel();
      warmer.forget(userId);
    };
  }, [warmReady, userId, warmer]);
  // The read-ahead account data belongs to one user.
  useEffect(() => {
    if (!userId || accountPrefetch.get(userId) === null) accountPrefetch.clear();
  }, [userId, accountPrefetch]);
  const scheduleOn = screen === 'shell' && shownProfile?.schedule_section_enabled === true;
  const scheduleBadge = useScheduleBadge(scheduleOn ? client : null, scheduleOn ? userId : null);

  // The desktop holds back meeting prompts while nobody with a profile is shown.
  useEffect(() => {
    if (!isDesktopShell() || !isMainWindow() || screen === 'busy' || screen === 'loading') return;
    invokeQuiet('set_meeting_detection_onboarding', { active: screen !== 'shell' });
  }, [screen]);

  let content: React.ReactNode;
  if (screen === 'preview' && insightsPreview) {
    content = (
      <div className="vt-preview" data-testid="dev-preview">
        <InsightsView strings={strings} locale={locale} client={null} userId="preview" clients={PREVIEW_CLIENTS} preview={insightsPreview} />
      </div>
    );
  } else if (screen === 'preview' && announcePreview) {
    content = (
      <div className="vt-preview" data-testid="dev-preview">
        <SiteAnnouncePreview key={`${announcePreview.username}|${announcePreview.gift}`} strings={strings} preview={announcePreview} />
      </div>
    );
  } else if (screen === 'handoff' && handoff) {
    content = (
      <BrowserHandoffCard
        strings={strings}
        link={handoff}
        onRequestNew={() => {
          setHandoff(null);
          setNotice(null);
          setCard('email');
        }}
      />
    );
  } else if (screen === 'expired') {
    const leave = (path: string, next: AuthCard) => {
      setExpired(false);
      setNotice(null);
      setCard(next);
      window.history.replaceState(window.history.state, '', path);
    };
    content = (
      <AuthStage>
        <StatusCard
          testId="auth-expired"
          title={strings.auth.expiredLink.title}
          body={strings.auth.expiredLink.body}
          buttons={[
            { label: strings.auth.expiredLink.sendNew, onClick: () => leave('/?auth_screen=email', 'email') },
            { label: strings.auth.expiredLink.backToSignIn, variant: 'ghost', onClick: () => leave('/', 'providers') },
          ]}
        />
      </AuthStage>
    );
  } else if (screen === 'busy' && session.status === 'loading') {
    content = <div className="vt-busy" aria-busy="true" />;
  } else if (screen === 'setup' || !client) {
    content =
      session.status === 'loading' ? (
        <div className="vt-busy" aria-busy="true" />
      ) : (
        <AuthStage>
          <StatusCard testId="setup-card" title={strings.setup.title} body={strings.setup.description}>
            <label className="vt-field">
              <span>{strings.setup.supabaseUrlLabel}</span>
              <input readOnly value={strings.setup.envFileValue} />
            </label>
            <Button disabled>{strings.setup.readyButton}</Button>
          </StatusCard>
        </AuthStage>
      );
  } else if (screen === 'offline') {
    content = (
      <AuthStage>
        <StatusCard
          testId="auth-offline"
          title={strings.auth.offline.title}
          body={strings.auth.offline.body}
          buttons={[{ label: strings.auth.offline.retry, onClick: () => setOnline(navigator.onLine !== false) }]}
        />
      </AuthStage>
    );
  } else if (screen === 'sign-in') {
    content = (
      <SignInScreens
        client={client}
        strings={strings}
        locale={locale}
        card={card}
        onCard={(c) => {
          setNotice(null);
          setCard(c);
        }}
        notice={notice}
        onNotice={setNotice}
        claimPending={!!pendingClaim()}
        autoGoogle={autoGoogle}
      />
    );
  } else if (screen === 'load-error') {
    content = (
      <AccountLoadErrorCard
        strings={strings}
        onRetry={profile.retry}
        onSignOut={() => void signOutAsking(client, strings, userId)}
      />
    );
  } else if ((screen === 'shell' || screen === 'test-shell') && store && account) {
    const live = screen === 'shell' && session.status === 'in' ? session.session : null;
    const name = typeof shownProfile?.display_name === 'string' && shownProfile.display_name ? shownProfile.display_name : (live ? (live.user.email ?? '') : '');
    content = (
      <PermissionRegate strings={strings}>
        <Workspace
          strings={strings}
          locale={locale}
          store={store}
          account={live ? account : { ...account, loading: false }}
          profile={shownProfile}
          therapistName={name}
          onSignOut={leave}
          scheduleBadge={scheduleBadge.count}
          scheduleView={
            live
              ? (host) => (
                  <ScheduleTab
                    strings={strings}
                    locale={locale}
                    client={client}
                    userId={live.user.id}
                    email={live.user.email ?? ''}
                    {...host}
                    onPendingCount={scheduleBadge.report}
                  />
                )
              : undefined
          }
          settingsView={
            live
              ? (frame) => {
                  const u = live.user;
                  return (
                    <SettingsView
                      strings={strings}
                      locale={locale}
                      client={client}
                      userId={u.id}
                      email={u.email ?? ''}
                      section={frame.section}
                      context={{
                        siteAvailable: siteFlag,
                        telegram: telegramFlag,
                        referral: referralFlag,
                        scheduleFlag,
                        scheduleEnabled: shownProfile?.schedule_section_enabled !== false,
                        siteEnabled: shownProfile?.site_section_enabled !== false,
                        desktop: isDesktopShell(),
                      }}
                      onSection={frame.onSection}
                      onBack={frame.onBack}
                      onSignOut={({ everywhere }) => signOutAsking(client, strings, u.id, everywhere)}
                      onDeleteAccount={async () => {
                        const r = await deleteAccountAndLeave({
                          userId: u.id,
                          callDelete: () => deleteAccount(client),
                          clearState: () => {
                            store.reset();
                            clearSessionPageDataCaches();
                            clientPageCache.clear();
                          },
                          signOutLocal: () => signOut(client, strings, { userId: u.id }),
                          texts: { signInFirst: strings.main.clientOps.signInFirst, ...strings.settingsPage.deleteAccount },
                        });
                        return r.ok ? null : (r.code ?? 'account_delete_failed');
                      }}
                      onProfileUpdated={(patch) => setProfilePatch((p) => ({ userId: u.id, patch: { ...(p && p.userId === u.id ? p.patch : {}), ...patch } }))}
                      onLocale={setLocale}
                      prefetch={accountPrefetch}
                      extra={{ archivedClients: frame.archived }}
                    />
                  );
                }
              : undefined
          }
          announcer={({ welcomeShown, openSettings }) => (
            <>
              <PayoutNotifier strings={strings} locale={locale} client={client} active={referralFlag && isReady && !welcomeShown} onOpenReferral={() => openSettings('referral')} />
              {live ? (
                <SiteAnnouncementMount
                  strings={strings}
                  client={client}
                  userId={live.user.id}
                  active={siteFlag && isReady && shownProfile?.site_section_enabled !== false}
                  blocked={welcomeShown}
                  onOpenSettings={() => openSettings('site')}
                  onOpenSession={(id) => void router.push(`/sessions/${id}`)}
                  onPhotoSaved={onPhotoSaved}
                />
              ) : null}
            </>
          )}
          insightsView={
            live
              ? ({ openSettings }) => (
                  <InsightsView
                    strings={strings}
                    locale={locale}
                    client={client}
                    userId={live.user.id}
                    clients={account.clients.map((c) => ({ id: c.id, name: c.display_name }))}
                    onOpenFeedbackLink={() => openSettings('preferences')}
                  />
                )
              : undefined
          }
          uploadOverlay={({ open, onClose, clients }) => (
            <UploadSessionHost
              strings={strings}
              open={open}
              onClose={onClose}
              clients={clients}
              createClient={async (name) => {
                const r = await store.createClient({ displayName: name }, { surface: 'upload', stay: true });
                if (!r.ok) showToast({ key: 'screen-toast', message: r.message, color: 'critical', durationMs: 6000 });
                return r.ok ? (r.clientId ?? null) : null;
              }}
              onUploaded={() => void store.load()}
            />
          )}
        />
      </PermissionRegate>
    );
  } else if ((screen === 'onboarding' || screen === 'onboarding-resume') && session.status === 'in') {
    const u = session.session.user;
    const meta = (u.user_metadata ?? {}) as Record<string, unknown>;
    const providerName = typeof meta.name === 'string' ? meta.name : typeof meta.full_name === 'string' ? meta.full_name : null;
    content = (
      <>
        <span className="vt-sr-only" data-testid="signed-in-as">
          {strings.main.fallbacks.signedInAs(u.email ?? '')}
        </span>
        <OnboardingWizard
          strings={strings}
          locale={locale}
          client={client}
          user={{ id: u.id, email: u.email ?? null, name: providerName }}
          desktop={isDesktopShell()}
          profileExists={!!loadedProfile}
          onCompleted={() => {
            setResuming(false);
            profile.retry();
          }}
          onSignOut={() => void signOutAsking(client, strings, userId)}
        />
      </>
    );
  } else {
    content = (
      <AuthStage>
        <StatusCard testId="loading-card" title={strings.loading.title} spinner />
      </AuthStage>
    );
  }
  return (
    <PageFrame route="/" testId="main-page">
      <Head>
        <meta name="description" content={strings.meta.description} />
      </Head>
      <div data-session={session.status}>{content}</div>
      {isDesktopShell() && isMainWindow() ? <MeetingConnectHost strings={strings} client={client} /> : null}
      {about ? <AboutDialog strings={strings} onClose={() => setAbout(false)} /> : null}
      {session.status === 'in' && client && !isDesktopShell() ? (
        <WebSessionGuard client={client} session={session.session} strings={strings} />
      ) : null}
      {duties.askClaim ? <SiteClaimDialog strings={strings} onClose={() => duties.setAskClaim(false)} /> : null}
    </PageFrame>
  );
}
