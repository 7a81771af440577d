// "Currencies": which currencies the schedule's price field offers on this device.
import { useState } from 'react';
import type { Strings } from '@/i18n';
import { CurrencyPicker, defaultCurrency, readSchedulePrefs, setEnabledCurrencies, writeSchedulePrefs } from '@/features/schedule';
import { Card } from './parts';

export function CurrenciesCard({ strings, locale }: { strings: Strings; locale: string }) {
  const S = strings.schedule;
  const [prefs, setPrefs] = useState(() => readSchedulePrefs(defaultCurrency(locale, typeof navigator === 'undefined' ? null : navigator.language)));
  return (
    <Card title={S.currenciesTitle} testId="settings-currencies">
      <p className="vt-set-note">{S.currenciesBody}</p>
      <CurrencyPicker
        S={S}
        locale={locale}
        current={prefs.currency}
        enabled={prefs.enabledCurrencies}
        onChange={(chosen) => {
          // Read again first: the schedule may have changed other preferences since this card opened.
          const next = setEnabledCurrencies(readSchedulePrefs(prefs.currency), chosen);
          writeSchedulePrefs(next);
          setPrefs(next);
        }}
      />
    </Card>
  );
}
