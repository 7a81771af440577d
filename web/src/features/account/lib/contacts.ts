// Phone, WhatsApp and Telegram contacts as a client row stores them.
import type { ContactType } from './clientModel';

export const CONTACT_SORT: Record<ContactType, number> = { phone: 10, whatsapp: 20, telegram: 30 };
export const CONTACT_TYPES: ContactType[] = ['phone', 'whatsapp', 'telegram'];

const TELEGRAM_LINK = /^https?:\/\/(?:www\.)?(?:t\.me|telegram\.me)\//i;

/** The bare Telegram user name: no link prefix, no leading "@", nothing from "/", "?" or "#". */
export function bareTelegram(value: string): string {
  let v = value.trim().replace(TELEGRAM_LINK, '');
  v = v.replace(/^@+/, '');
  const cut = v.search(/[/?#]/);
  return (cut >= 0 ? v.slice(0, cut) : v).trim();
}

export function normalizedContactValue(type: ContactType, value: string): string {
  if (type === 'telegram') return value.replace(/^@+/, '').trim().toLowerCase();
  const digits = value.replace(/\D/g, '');
  if (!digits) return value.trim().toLowerCase();
  return value.trim().startsWith('+') ? `+${digits}` : digits;
}

export interface ContactInsert {
  contact_type: ContactType;
  value: string;
  normalized_value: string;
  is_primary: true;
  sort_order: number;
  label: null;
}

/** Rows to insert for the filled fields; an empty field makes no contact. */
export function buildContacts(fields: Partial<Record<ContactType, string | null | undefined>>): ContactInsert[] {
  const out: ContactInsert[] = [];
  for (const type of CONTACT_TYPES) {
    const raw = (fields[type] ?? '').trim();
    if (!raw) continue;
    const value = type === 'telegram' ? bareTelegram(raw) : raw;
    if (!value) continue;
    out.push({ contact_type: type, value, normalized_value: normalizedContactValue(type, value), is_primary: true, sort_order: CONTACT_SORT[type], label: null });
  }
  return out;
}
