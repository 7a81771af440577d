// Where a contact chip leads: a dialler address only for a valid E.164 number, messengers by https.
import { parsePhoneNumberFromString } from 'libphonenumber-js';
import type { ContactItem } from '../api/pageData';

export type ChipAction = { kind: 'open'; url: string } | { kind: 'dial'; url: string; number: string } | { kind: 'none' };

/** The number in E.164 form when it is a valid international number, else null. */
export function e164(value: string): string | null {
  const p = parsePhoneNumberFromString(value.trim());
  return p && p.isValid() ? p.number : null;
}

const TELEGRAM_NAME = /^@?([a-zA-Z][a-zA-Z0-9_]{4,31})$/;

export function chipAction(c: ContactItem): ChipAction {
  if (c.type === 'phone') {
    const n = e164(c.value);
    return n ? { kind: 'dial', url: `tel:${n}`, number: n } : { kind: 'none' };
  }
  if (c.type === 'whatsapp') {
    const n = e164(c.value);
    return n ? { kind: 'open', url: `https://wa.me/${n.slice(1)}` } : { kind: 'none' };
  }
  if (c.type === 'telegram') {
    const m = TELEGRAM_NAME.exec(c.value.trim());
    if (m) return { kind: 'open', url: `https://t.me/${m[1]}` };
    const n = e164(c.value);
    return n ? { kind: 'open', url: `https://t.me/${n}` } : { kind: 'none' };
  }
  return { kind: 'none' };
}
