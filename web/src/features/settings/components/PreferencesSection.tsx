// "Preferences": general switches, theme, languages, date and time, currencies, the vocabulary and client feedback cards.
import { useEffect, useMemo, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { LOCALES, type Locale, type Strings } from '@/i18n';
import { track } from '@/analytics';
import { useFlagOn } from '@/analytics/flags';
import { isDesktopShell } from '@/desktop';
import { readLocal, writeLocal } from '@/lib/storage';
import { showToast } from '@/lib/toast';
import { readStoredTheme, storeTheme, type Theme } from '@/lib/theme';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { noteReadyAlertsOn, setNoteReadyAlerts } from '@/features/noteReady';
import { zoneEntries } from '@/features/schedule';
import { askPermission, autostartEnabled, meetingDetectionEnabled, mutedSources, setAutostart, setMeetingDetection, unmuteSource, type MutedSource } from '../api/desktop';
import { type LanguageProfile, lifecycleOn, readLanguageProfile, setLifecycle, writeProfileColumn } from '../api/preferences';
import { computerZone, languageChoices, zoneAutoOn } from '../lib/languages';
import { writeRestoring } from '../lib/restoring';
import { Card, Row, SectionHead, SwitchRow } from './parts';
import { SearchPicker } from './SearchPicker';
import { CurrenciesCard } from './CurrenciesCard';
import { VocabularyCard } from './VocabularyCard';
import { FeedbackLinkCard } from './FeedbackLinkCard';

const SOUND_KEY = 'vantor:sound-enabled';
const WEEK_KEY = 'vantor:start-week-monday';
const ZONE_AUTO_KEY = 'vantor:timezone-auto';

export interface PreferencesProps {
  strings: Strings;
  locale: Locale;
  client: SupabaseClient;
  userId: string;
  onLocale: (locale: Locale) => void;
}

export function PreferencesSection({ strings, locale, client, userId, onLocale }: PreferencesProps) {
  const S = strings.settingsPage.preferences;
  const desktop = isDesktopShell();
  const askOn = useFlagOn('vantor-ask');
  const reflectOn = useFlagOn('vantor-reflect');
  const vocabularyOn = askOn && reflectOn;
  const feedbackOn = useFlagOn('vantor-client-feedback');
  const [autostart, setAutostartShown] = useState(false);
  const [sounds, setSounds] = useState(() => readLocal(SOUND_KEY) !== 'false');
  const [alerts, setAlerts] = useState(noteReadyAlertsOn);
  const [lifecycle, setLifecycleShown] = useState<boolean | null>(null);
  const [detect, setDetect] = useState(true);
  const [muted, setMuted] = useState<MutedSource[]>([]);
  const [theme, setTheme] = useState<Theme>(readStoredTheme);
  const [profile, setProfile] = useState<LanguageProfile | null>(null);
  const [weekMonday, setWeekMonday] = useState(() => readLocal(WEEK_KEY) === 'true');
  const [zoneAuto, setZoneAuto] = useState(() => zoneAutoOn(readLocal(ZONE_AUTO_KEY)));

  useEffect(() => {
    let live = true;
    void readLanguageProfile(client, userId).then((p) => live && p && setProfile(p));
    void lifecycleOn(client, userId).then((on) => live && setLifecycleShown(on));
    if (desktop) {
      void autostartEnabled().then((on) => live && setAutostartShown(on));
      void meetingDetectionEnabled().then((on) => live && setDetect(on));
      void mutedSources().then((m) => live && setMuted(m));
    }
    return () => {
      live = false;
    };
  }, [client, userId, desktop]);

  const zones = useMemo(() => zoneEntries(locale, Date.now(), undefined, '').map((z) => [z.value, z.label] as const), [locale]);

  /** A profile column shown at once; a failed write brings the previous value back and says so. */
  const writeColumn = (column: keyof LanguageProfile, value: string) => {
    if (!profile) return;
    const previous = profile[column] ?? '';
    void writeRestoring(previous, value, (v) => setProfile((p) => (p ? { ...p, [column]: v } : p)), (v) => writeProfileColumn(client, userId, column, v)).then(
      (ok) => !ok && showToast({ color: 'critical', message: S.writeFailed }),
    );
  };

  const toggleLifecycle = (on: boolean) => {
    const previous = lifecycle;
    void writeRestoring(previous, on, setLifecycleShown, () => setLifecycle(client, on));
  };

  return (
    <>
      <SectionHead title={S.title} description={S.description} />
      <Card title={S.general} testId="settings-general">
        {desktop ? (
          <SwitchRow
            label={S.openAtLogin}
            body={S.openAtLoginBody}
            checked={autostart}
            testId="pref-autostart"
            onChange={(on) => {
              setAutostartShown(on);
              track('autostart_toggled', { enabled: on, surface: 'settings' });
              void setAutostart(on);
            }}
          />
        ) : null}
        <SwitchRow
          label={S.sounds}
          body={S.soundsBody}
          checked={sounds}
          onChange={(on) => {
            setSounds(on);
            writeLocal(SOUND_KEY, on ? 'true' : 'false');
          }}
        />
        {desktop ? (
          <SwitchRow
            label={S.noteReady}
            body={S.noteReadyBody}
            checked={alerts}
            onChange={(on) => {
              setAlerts(on);
              setNoteReadyAlerts(on);
              track('note_ready_notification_pref_changed', { enabled: on });
              if (on) void askPermission('notifications');
            }}
          />
        ) : null}
        <SwitchRow label={S.lifecycle} body={S.lifecycleBody} checked={lifecycle === true} disabled={lifecycle === null} onChange={toggleLifecycle} />
        {desktop ? (
          <SwitchRow
            label={S.detect}
            body={S.detectBody}
            checked={detect}
            onChange={(on) => {
              setDetect(on);
              void setMeetingDetection(on);
            }}
          />
        ) : null}
        {desktop && detect && muted.length > 0 ? (
          <details>
            <summary>
              {S.muted} ({muted.length})
            </summary>
            <p className="vt-set-note">{S.mutedBody}</p>
            {muted.map((m) => (
              <Row key={m.key} label={m.label}>
                <img className="vt-set-icon" src={`/detected-app-icons/ic_${m.key || 'generic-call'}.png`} alt="" />
                <button
                  type="button"
                  className="vt-chip"
                  onClick={() => {
                    setMuted((list) => list.filter((x) => x.key !== m.key));
                    track('meeting_source_unmuted', { source_key: m.key });
                    void unmuteSource(m.key);
                  }}
                >
                  {S.unmute}
                </button>
              </Row>
            ))}
          </details>
        ) : null}
        <Row label={S.theme} body={S.themeBody}>
          <SegmentedControl<Theme>
            label={S.theme}
            value={theme}
            options={(['system', 'light', 'dark'] as const).map((v) => ({ value: v, label: S.themes[v] }))}
            onChange={(v) => {
              setTheme(v);
              storeTheme(v);
            }}
          />
        </Row>
      </Card>
      <Card title={S.language} testId="settings-language">
        <Row label={S.appLanguage} body={S.appLanguageBody}>
          <select className="vt-select" aria-label={S.appLanguage} value={locale} onChange={(e) => onLocale(e.target.value as Locale)} data-testid="pref-app-language">
            {LOCALES.map((l) => (
              <option key={l} value={l}>
                {strings.language.options[l]}
              </option>
            ))}
          </select>
        </Row>
        <Row label={S.transcription} body={S.transcriptionBody}>
          <SearchPicker label={S.transcription} value={profile?.transcription_language ?? null} choices={languageChoices('transcription', S.multi)} searchLabel={S.searchLanguage} loadingLabel={S.loading} onPick={(v) => writeColumn('transcription_language', v)} testId="pref-transcription" />
        </Row>
        <Row label={S.summary} body={S.summaryBody}>
          <SearchPicker label={S.summary} value={profile?.summary_language ?? null} choices={languageChoices('summary', S.auto)} searchLabel={S.searchLanguage} loadingLabel={S.loading} onPick={(v) => writeColumn('summary_language', v)} testId="pref-summary" />
        </Row>
      </Card>
      <Card title={S.dateTime} testId="settings-date-time">
        <SwitchRow
          label={S.weekMonday}
          body={S.weekMondayBody}
          checked={weekMonday}
          onChange={(on) => {
            setWeekMonday(on);
            writeLocal(WEEK_KEY, on ? 'true' : 'false');
          }}
        />
        <SwitchRow
          label={S.zoneAuto}
          body={S.zoneAutoBody}
          checked={zoneAuto}
          testId="pref-zone-auto"
          onChange={(on) => {
            setZoneAuto(on);
            writeLocal(ZONE_AUTO_KEY, on ? 'true' : 'false');
            if (on) writeColumn('timezone', computerZone());
          }}
        />
        <Row label={S.zone} body={S.zoneBody}>
          <SearchPicker label={S.zone} value={profile ? (profile.timezone ?? computerZone()) : null} choices={zones} searchLabel={S.zone} loadingLabel={S.loading} disabled={zoneAuto} onPick={(v) => writeColumn('timezone', v)} testId="pref-zone" />
        </Row>
      </Card>
      <CurrenciesCard strings={strings} locale={locale} />
      {vocabularyOn ? <VocabularyCard strings={strings} client={client} userId={userId} /> : null}
      {feedbackOn ? <FeedbackLinkCard strings={strings} client={client} /> : null}
    </>
  );
}
