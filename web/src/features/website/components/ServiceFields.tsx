// The fields of one service as the price list shows them; colleague cards offer the same card.
import type { Strings } from '@/i18n';
import { packageTotal } from '../lib/content';
import type { Format, Service } from '../lib/document';
import { digitsOnly } from '../lib/editing';
import { TextField } from './editorFields';

const FORMATS: readonly Format[] = ['online', 'inperson'];


export interface ServiceFieldsProps {
  strings: Strings;
  s: Service;
  currency: string;
  priceOnRequest: boolean;
  /** The schedule's session length, shown as the length's placeholder. */
  defaultMin?: number;
  edit: (patch: Partial<Service>) => void;
}

export function ServiceFields({ strings, s, currency, priceOnRequest, defaultMin, edit }: ServiceFieldsProps) {
  const c = strings.site.content.prices;
  const total = packageTotal(s);
  return (
    <>
      <TextField label={c.name} value={s.title} max={200} onChange={(title) => edit({ title })} />
      <div className="vt-create-row">
        <TextField label={c.length} value={s.dur} max={8} inputMode="numeric" placeholder={defaultMin === undefined ? undefined : c.lengthPlaceholder(defaultMin)} onChange={(dur) => edit({ dur: digitsOnly(dur) })} />
        {priceOnRequest ? null : <TextField label={`${c.price}, ${currency}`} value={s.price} max={16} inputMode="decimal" onChange={(price) => edit({ price: price.replace(/[^\d.,]/g, '') })} />}
      </div>
      <div className="vt-create-chips">
        {FORMATS.map((f) => (
          <button
            key={f}
            type="button"
            className="vt-chip"
            aria-pressed={s.formats.includes(f)}
            onClick={() => edit({ formats: s.formats.includes(f) ? s.formats.filter((x) => x !== f) : [...s.formats, f] })}
          >
            {f === 'online' ? c.online : c.inPerson}
          </button>
        ))}
      </div>
      <div className="vt-create-row">
        <TextField label={c.packageN} value={s.pkgN} max={8} inputMode="numeric" onChange={(pkgN) => edit({ pkgN: digitsOnly(pkgN) })} />
        <TextField label={c.packageOff} value={s.pkgOff} max={8} inputMode="numeric" onChange={(pkgOff) => edit({ pkgOff: digitsOnly(pkgOff) })} />
      </div>
      {total !== null && !priceOnRequest ? (
        <span className="vt-site-label" data-testid="site-package-total">
          {c.packageTotal(Number.parseInt(s.pkgN, 10), Math.min(100, Number.parseInt(s.pkgOff, 10) || 0), `${total} ${currency}`)}
        </span>
      ) : null}
    </>
  );
}
