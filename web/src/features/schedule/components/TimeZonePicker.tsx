// "Add time zone": a searchable list of zones, in the style of the command palette.
import { useMemo, useState } from 'react';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { Dialog, DialogContent, DialogTitle } from '@/ui/Dialog';
import { searchZones, zoneEntries } from '../lib/zones';
import { css } from './styles';

export function TimeZonePicker({ S, locale, onPick, onClose }: { S: ScheduleStrings; locale: string; onPick: (zone: string) => void; onClose: () => void }) {
  const [query, setQuery] = useState('');
  const all = useMemo(() => zoneEntries(locale), [locale]);
  const found = useMemo(() => searchZones(all, query).slice(0, 80), [all, query]);
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent aria-describedby={undefined} className={css.dialog} data-testid="time-zone-picker">
        <div className={css.form}>
          <DialogTitle>{S.addTimeZone}</DialogTitle>
          <input className={css.input} autoFocus placeholder={S.timeZoneSearch} aria-label={S.timeZoneSearch} value={query} onChange={(e) => setQuery(e.target.value)} />
          {found.length === 0 ? (
            <span className={css.muted}>{S.timeZoneEmpty}</span>
          ) : (
            <ul className={css.list}>
              {found.map((z) => (
                <li key={z.value}>
                  <button type="button" className={css.option} onClick={() => onPick(z.value)}>
                    {z.label}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      </DialogContent>
    </Dialog>
  );
}
