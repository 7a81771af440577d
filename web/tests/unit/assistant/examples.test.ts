// Every line the assistant shows as an example — help card, incomplete hints, fallback phrases and
// examples, empty-dialog chips — read back through the whole chain in every locale.
import { describe, expect, it } from 'vitest';
import { getStrings, LOCALES, type Locale } from '@/i18n';
import { CLIENTS, fullResolver, makeContext, skillsDeps } from './harness';

type Line = { key: string; text: string; id: string | null };

function lines(locale: Locale): Line[] {
  const s = getStrings(locale).vaxoAssistant;
  const f = s.fallback;
  const lang = getStrings(locale).language.options.de;
  return [
    { key: 'help.agreeLastTime', text: s.help.agreeLastTime, id: null },
    { key: 'help.openSchedule', text: s.help.openSchedule, id: 'nav.schedule' },
    { key: 'help.darkMode', text: s.help.darkMode, id: 'theme' },
    { key: 'help.writeText', text: s.help.writeText, id: 'write_orvik' },
    { key: 'chips.whatCanYouDo', text: s.chips.whatCanYouDo, id: 'help' },
    { key: 'chips.moveSessionTo', text: s.chips.moveSessionTo, id: 'schedule_move.need_when' },
    { key: 'chips.scheduleSessionOn', text: s.chips.scheduleSessionOn, id: 'schedule_create.need_when' },
    { key: 'incomplete.renameClient', text: s.incomplete.renameClient.example, id: 'rename_client' },
    { key: 'incomplete.renameSession', text: s.incomplete.renameSession.example, id: 'incomplete.renameSession' },
    { key: 'incomplete.describeClient', text: s.incomplete.describeClient.example, id: 'incomplete.describeClient' },
    { key: 'incomplete.clientMethodology', text: s.incomplete.clientMethodology.example, id: 'incomplete.clientMethodology' },
    { key: 'incomplete.archiveClient', text: s.incomplete.archiveClient.example, id: 'archive_client' },
    { key: 'incomplete.unarchiveClient', text: s.incomplete.unarchiveClient.example, id: 'unarchive_client.not_archived' },
    { key: 'app.turnOffHints', text: s.app.turnOffHints, id: 'app.hints.off' },
    { key: 'app.turnOnHints', text: s.app.turnOnHints, id: 'app.hints.on' },
    { key: 'fallback.examples.schedule', text: f.examples.schedule, id: 'schedule_move' },
    { key: 'fallback.examples.recording', text: f.examples.recording, id: 'start_recording' },
    { key: 'fallback.examples.theme', text: f.examples.theme, id: 'theme' },
    { key: 'fallback.examples.language', text: f.examples.language, id: 'language' },
    { key: 'fallback.examples.sound', text: f.examples.sound, id: 'sound' },
    { key: 'fallback.examples.open', text: f.examples.open, id: 'settings.account' },
    { key: 'fallback.examples.archive', text: f.examples.archive, id: 'archive_client' },
    { key: 'fallback.startRecording', text: f.startRecording('«Velna»'), id: 'start_recording' },
    { key: 'fallback.cancel', text: f.cancel('«Velna»'), id: 'schedule_cancel' },
    { key: 'fallback.cancelOn', text: f.cancelOn('«Velna»', '12.03'), id: 'schedule_cancel' },
    { key: 'fallback.moveTo', text: f.moveTo('«Velna»', '13.03'), id: 'schedule_move' },
    { key: 'fallback.moveAt', text: f.moveAt('«Velna»', '17:00'), id: 'schedule_move' },
    { key: 'fallback.moveToAt', text: f.moveToAt('«Velna»', '13.03', '17:00'), id: 'schedule_move' },
    { key: 'fallback.create', text: f.create('«Velna»', '20.03', '11:00'), id: 'schedule_create' },
    { key: 'fallback.dark', text: f.dark, id: 'theme' },
    { key: 'fallback.light', text: f.light, id: 'theme' },
    { key: 'fallback.system', text: f.system, id: 'theme' },
    { key: 'fallback.language', text: f.language(lang), id: 'language' },
    { key: 'fallback.soundOff', text: f.soundOff, id: 'sound' },
    { key: 'fallback.soundOn', text: f.soundOn, id: 'sound' },
    { key: 'fallback.restore', text: f.restore('«Олег»'), id: 'unarchive_client' },
    { key: 'fallback.archive', text: f.archive('«Anna K.»'), id: 'archive_client' },
    { key: 'fallback.openSettings', text: f.openSettings, id: 'settings.account' },
    { key: 'fallback.openSchedule', text: f.openSchedule, id: 'nav.schedule' },
    { key: 'fallback.openInsights', text: f.openInsights, id: 'nav.insights' },
    { key: 'fallback.openSessions', text: f.openSessions, id: 'nav.sessions' },
  ];
}

/** The grammar reads these commands in Russian, Ukrainian and English only. */
const NO_ROUTE: Record<string, readonly string[]> = {
  es: ['incomplete.renameClient', 'incomplete.renameSession', 'incomplete.describeClient', 'incomplete.clientMethodology', 'app.turnOffHints', 'app.turnOnHints'],
};
NO_ROUTE.pt = NO_ROUTE.es;
NO_ROUTE.fr = NO_ROUTE.es;
NO_ROUTE.de = NO_ROUTE.es;

const rows = LOCALES.flatMap((locale) =>
  lines(locale)
    .filter((l) => !(NO_ROUTE[locale] ?? []).includes(l.key))
    .map((l) => ({ ...l, locale, name: `${locale} ${l.key}: ${JSON.stringify(l.text)}` })),
);

describe('example lines resolve in every locale', () => {
  it.each(rows)('$name', async (row) => {
    const ctx = makeContext({ locale: row.locale as never, line: row.text, clients: CLIENTS });
    const action = await fullResolver(skillsDeps()).resolve(row.text, ctx);
    expect(action?.id ?? null).toBe(row.id);
  });
});
