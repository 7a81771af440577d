// "Telegram": linking the assistant's bot, and its message settings once linked.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';
import { type Strings, formatTemplate } from '@/i18n';
import { openOutsideLink } from '@/features/schedule';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Skeleton } from '@/ui/Skeleton';
import { type TelegramLink, botStartLink, createLinkCode, loadTelegram, readLink, unlinkTelegram, writeTelegramSetting } from '../api/telegram';
import { PREP_MINUTES, type SettingKey, type TelegramSettings, agendaTimeChoices, applySetting, shownTime, waitForLink } from '../lib/telegram';
import { Card, Row, SectionHead, SwitchRow } from './parts';

// Deployment setting: the product bot's user name.
const BOT = process.env.NEXT_PUBLIC_VANTOR_TELEGRAM_BOT ?? '';

type State = { status: 'loading' } | { status: 'failed' } | { status: 'ready'; link: TelegramLink | null; settings: TelegramSettings };

export function TelegramSection({ strings, client, userId }: { strings: Strings; client: SupabaseClient; userId: string }) {
  const S = strings.settingsPage.telegram;
  const [state, setState] = useState<State>({ status: 'loading' });
  const [waiting, setWaiting] = useState(false);
  const [busy, setBusy] = useState(false);
  const stopWait = useRef<(() => void) | null>(null);
  const settingsRef = useRef<TelegramSettings | null>(null);
  settingsRef.current = state.status === 'ready' ? state.settings : null;

  const load = useCallback(() => {
    setState({ status: 'loading' });
    let live = true;
    loadTelegram(client, userId).then(
      (r) => live && setState({ status: 'ready', ...r }),
      // A failed read offers a retry instead of loading for ever.
      () => live && setState({ status: 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [client, userId]);
  useEffect(() => load(), [load]);
  useEffect(() => () => stopWait.current?.(), []);

  const connect = async () => {
    setBusy(true);
    try {
      const code = await createLinkCode(client);
      track('telegram_connect_started', { from: 'settings' });
      if (!BOT || !(await openOutsideLink(botStartLink(BOT, code)))) throw new Error('telegram_open_failed');
      setWaiting(true);
      stopWait.current?.();
      stopWait.current = waitForLink(
        () => readLink(client, userId),
        (link) => {
          setWaiting(false);
          if (link) setState((s) => (s.status === 'ready' ? { ...s, link } : s));
        },
      );
    } catch {
      showToast({ color: 'critical', message: S.connectFailed });
    } finally {
      setBusy(false);
    }
  };

  const disconnect = async () => {
    setBusy(true);
    try {
      await unlinkTelegram(client, userId);
      track('telegram_unlinked', { via: 'app' });
      setState((s) => (s.status === 'ready' ? { ...s, link: null } : s));
    } catch {
      showToast({ color: 'critical', message: S.saveFailed });
    } finally {
      setBusy(false);
    }
  };

  const change = async (key: SettingKey, value: boolean | number | string) => {
    const before = settingsRef.current;
    if (!before) return;
    const { next, columns } = applySetting(before, key, value);
    const show = (v: TelegramSettings) => setState((s) => (s.status === 'ready' ? { ...s, settings: v } : s));
    show(next);
    track('telegram_setting_changed', { key });
    const r = await writeTelegramSetting(client, userId, columns).catch((e: unknown) => ({ error: e }));
    if (r.error) {
      show(before);
      showToast({ color: 'critical', message: S.saveFailed });
    }
  };

  const head = <SectionHead title={strings.settingsPage.sections.telegram} description={S.description} />;
  if (state.status === 'loading') {
    return (
      <div data-testid="settings-telegram-loading" aria-busy="true">
        {head}
        <Skeleton style={{ height: 160, marginTop: 16 }} />
      </div>
    );
  }
  if (state.status === 'failed') {
    return (
      <div className="vt-set-stack" data-testid="settings-telegram-failed">
        {head}
        <Card>
          <p className="vt-set-note" role="alert">
            {S.loadFailed}
          </p>
          <Button variant="outline" onClick={load}>
            {S.retry}
          </Button>
        </Card>
      </div>
    );
  }
  const { link, settings } = state;
  if (!link) {
    return (
      <div className="vt-set-stack" data-testid="settings-telegram">
        {head}
        <Card title={S.intro}>
          <ul className="vt-set-bullets">
            {S.uses.map((u) => (
              <li key={u}>{u}</li>
            ))}
          </ul>
          {waiting ? (
            <p className="vt-set-note" role="status" data-testid="telegram-waiting">
              {S.waiting}
            </p>
          ) : null}
          <div>
            <Button disabled={busy} onClick={() => void connect()} data-testid="telegram-connect">
              {S.connect}
            </Button>
          </div>
        </Card>
      </div>
    );
  }
  const times = agendaTimeChoices(settings.agendaTime);
  return (
    <div className="vt-set-stack" data-testid="settings-telegram">
      {head}
      <Card>
        <Row label={link.username ? formatTemplate(S.connectedAs, { name: link.username }) : S.connected} testId="telegram-linked">
          <Button size="small" variant="outline" disabled={busy} onClick={() => void disconnect()}>
            {S.disconnect}
          </Button>
        </Row>
      </Card>
      <Card>
        <SwitchRow label={S.agenda} body={S.agendaBody} checked={settings.agendaEnabled} onChange={(on) => void change('agenda', on)} testId="telegram-agenda" />
        {settings.agendaEnabled ? (
          <Row label={S.agendaTime} body={S.agendaTimeBody}>
            <select className="vt-select" aria-label={S.agendaTime} value={shownTime(settings.agendaTime)} onChange={(e) => void change('agenda_time', e.target.value)} data-testid="telegram-agenda-time">
              {times.map((t) => (
                <option key={t} value={t}>
                  {t}
                </option>
              ))}
            </select>
          </Row>
        ) : null}
        <SwitchRow label={S.prep} body={S.prepBody} checked={settings.prepEnabled} onChange={(on) => void change('prep', on)} testId="telegram-prep" />
        {settings.prepEnabled ? (
          <Row label={S.prepMinutes} body={S.prepMinutesBody}>
            <select className="vt-select" aria-label={S.prepMinutes} value={String(settings.prepMinutes)} onChange={(e) => void change('prep_minutes', Number(e.target.value))} data-testid="telegram-prep-minutes">
              {[...new Set([...PREP_MINUTES, settings.prepMinutes])].sort((a, b) => a - b).map((m) => (
                <option key={m} value={m}>
                  {formatTemplate(S.minutesBefore, { count: m })}
                </option>
              ))}
            </select>
          </Row>
        ) : null}
        <SwitchRow label={S.recap} body={S.recapBody} checked={settings.recapEnabled} onChange={(on) => void change('recap', on)} testId="telegram-recap" />
      </Card>
    </div>
  );
}
