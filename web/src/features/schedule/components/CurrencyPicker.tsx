// The currency manager: tick the currencies the price field offers; the current one is listed first.
import { useState } from 'react';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { currencyLabel, currencySymbol } from '../lib/currency';
import { filterCurrencies, toggleCurrency } from '../lib/currencyPicker';

export interface CurrencyPickerProps {
  S: ScheduleStrings;
  locale: string;
  current: string;
  enabled: readonly string[];
  /** The codes now ticked; an empty choice is never passed on. */
  onChange: (chosen: string[]) => void;
}

export function CurrencyPicker({ S, locale, current, enabled, onChange }: CurrencyPickerProps) {
  const [query, setQuery] = useState('');
  const shown = filterCurrencies(query, locale);
  return (
    <div className="vt-cur" data-testid="currency-picker">
      <input className="vt-input" type="search" value={query} placeholder={S.currencySearch} aria-label={S.currencySearch} onChange={(e) => setQuery(e.target.value)} />
      <ul className="vt-cur-list" aria-label={S.currenciesTitle}>
        {shown.map((code) => {
          const on = enabled.includes(code);
          return (
            <li key={code}>
              <label className="vt-cur-item">
                <input
                  type="checkbox"
                  checked={on}
                  // The last ticked currency stays: a price needs one.
                  disabled={on && enabled.length === 1}
                  onChange={() => {
                    const next = toggleCurrency(enabled, code);
                    if (next.length > 0) onChange(next);
                  }}
                  data-testid={`currency-${code}`}
                />
                <span>{currencyLabel(code, locale)}</span>
                <span className="vt-cur-symbol" aria-hidden="true">
                  {code === current ? '● ' : ''}
                  {currencySymbol(code)}
                </span>
              </label>
            </li>
          );
        })}
      </ul>
    </div>
  );
}

export function CurrencyDialog(props: CurrencyPickerProps & { onClose: () => void }) {
  const { S } = props;
  return (
    <Dialog open onOpenChange={(o) => !o && props.onClose()}>
      <DialogContent data-testid="currency-dialog">
        <DialogTitle>{S.currenciesTitle}</DialogTitle>
        <DialogDescription>{S.currenciesBody}</DialogDescription>
        <CurrencyPicker {...props} />
        <DialogActions>
          <Button onClick={props.onClose}>{S.currenciesDone}</Button>
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}
