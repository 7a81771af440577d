// Declining a booking request: an optional reason and up to three other times to offer.
import { useState } from 'react';
import { X } from 'lucide-react';
import { formatTemplate } from '@/i18n';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import type { Slot } from '../lib/freeSlots';
import { css } from './styles';

export const REASON_MAX = 1000;
export const MAX_SUGGESTIONS = 3;

interface Props {
  S: ScheduleStrings;
  name: string;
  when: string;
  /** The next free time after the given one (the request's own time for the first). */
  nextFree: (after: Slot, taken: Slot[]) => Slot | null;
  requestSlot: Slot;
  isPast: (s: Slot) => boolean;
  busy: boolean;
  onSend: (reason: string, slots: Slot[]) => void;
  onClose: () => void;
}

const toTime = (m: number) => `${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}`;
const fromTime = (s: string) => {
  const [h, m] = s.split(':').map(Number);
  return Number.isFinite(h) && Number.isFinite(m) ? h * 60 + m : null;
};

export function DeclineDialog({ S, name, when, nextFree, requestSlot, isPast, busy, onSend, onClose }: Props) {
  const [reason, setReason] = useState('');
  const [slots, setSlots] = useState<Slot[]>([]);
  const [none, setNone] = useState(false);
  const anyPast = slots.some(isPast);

  const add = () => {
    const next = nextFree(slots[slots.length - 1] ?? requestSlot, slots);
    setNone(!next);
    if (next) setSlots([...slots, next]);
  };
  const update = (i: number, s: Slot) => setSlots(slots.map((x, j) => (j === i ? s : x)));

  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className={css.dialog} data-testid="decline-dialog">
        <div className={css.form}>
          <DialogTitle>{S.declineTitle}</DialogTitle>
          <DialogDescription>{formatTemplate(S.declineBody, { name, when })}</DialogDescription>
          <label className="vt-field">
            <span>{S.declineReason}</span>
            <textarea className={css.input} rows={3} maxLength={REASON_MAX} placeholder={S.declineReasonPlaceholder} value={reason} onChange={(e) => setReason(e.target.value.slice(0, REASON_MAX))} />
          </label>
          <div className={css.section}>
            <strong>{S.suggestTitle}</strong>
            {slots.map((s, i) => (
              <div key={i} className={css.rangeRow} data-testid="suggested-slot">
                <input type="date" className={css.input} aria-label={S.date} value={s.dateKey} aria-invalid={isPast(s) || undefined} onChange={(e) => e.target.value && update(i, { ...s, dateKey: e.target.value })} />
                <input
                  type="time"
                  className={css.input}
                  aria-label={S.start}
                  value={toTime(s.startMin)}
                  aria-invalid={isPast(s) || undefined}
                  onChange={(e) => {
                    const m = fromTime(e.target.value);
                    if (m !== null) update(i, { ...s, startMin: m });
                  }}
                />
                <button type="button" className={css.iconButton} aria-label={S.removeTime} onClick={() => setSlots(slots.filter((_, j) => j !== i))}>
                  <X size={14} />
                </button>
              </div>
            ))}
            {anyPast ? (
              <span className={css.error} role="alert">
                {S.pastTime}
              </span>
            ) : null}
            {none ? <span className={css.hint}>{S.noFreeTime}</span> : null}
            {slots.length < MAX_SUGGESTIONS ? (
              <Button variant="outline" size="small" onClick={add} style={{ alignSelf: 'flex-start' }}>
                {S.addTime}
              </Button>
            ) : null}
          </div>
          <DialogActions className={css.footer}>
            <Button variant="outline" onClick={onClose}>
              {S.cancel}
            </Button>
            <Button onClick={() => onSend(reason, slots)} disabled={anyPast || busy} data-testid="decline-send">
              {S.decline}
            </Button>
          </DialogActions>
        </div>
      </DialogContent>
    </Dialog>
  );
}
