// Whether a client being added already exists, among active or archived clients.

export interface NamedClient {
  id: string;
  displayName: string;
  email: string | null;
}

export interface DuplicateMatch {
  confidence: 'email' | 'name';
  kind: 'active' | 'archived';
  matchingClients: NamedClient[];
  primaryClient: NamedClient;
  submittedName: string;
  key: string;
}

export const normalizeName = (s: string) => s.trim().toLowerCase().replace(/\s+/g, ' ');
const normalizeEmail = (s: string | null | undefined) => (s ?? '').trim().toLowerCase();

export function findDuplicate(name: string, email: string | null | undefined, active: NamedClient[], archived: NamedClient[]): DuplicateMatch | null {
  const n = normalizeName(name);
  const e = normalizeEmail(email);
  const make = (confidence: DuplicateMatch['confidence'], kind: DuplicateMatch['kind'], list: NamedClient[]): DuplicateMatch => ({
    confidence,
    kind,
    matchingClients: list,
    primaryClient: list[0],
    submittedName: name.trim(),
    key: `${kind}:${confidence}:${n}:${list.map((c) => c.id).join(',')}`,
  });
  if (e) {
    const act = active.filter((c) => normalizeEmail(c.email) === e);
    if (act.length > 0) return make('email', 'active', act);
    const arch = archived.filter((c) => normalizeEmail(c.email) === e);
    if (arch.length > 0) return make('email', 'archived', arch);
  }
  if (n) {
    const arch = archived.filter((c) => normalizeName(c.displayName) === n);
    if (arch.length > 0) return make('name', 'archived', arch);
    const act = active.filter((c) => normalizeName(c.displayName) === n);
    if (act.length > 0) return make('name', 'active', act);
  }
  return null;
}

export interface DuplicateTexts {
  duplicateActiveEmail: (name: string) => string;
  duplicateActiveEmailMany: (n: number) => string;
  duplicateActiveName: (name: string) => string;
  duplicateActiveNameMany: (n: number, name: string) => string;
  duplicateArchivedEmail: (name: string) => string;
  duplicateArchivedEmailMany: (n: number) => string;
  duplicateArchivedName: (name: string) => string;
  duplicateArchivedNameMany: (n: number, name: string) => string;
}

export function duplicateMessage(m: DuplicateMatch, s: DuplicateTexts): string {
  const many = m.matchingClients.length > 1;
  const count = m.matchingClients.length;
  const name = m.primaryClient?.displayName || m.submittedName;
  if (m.kind === 'active' && m.confidence === 'email') return many ? s.duplicateActiveEmailMany(count) : s.duplicateActiveEmail(name);
  if (m.kind === 'active') return many ? s.duplicateActiveNameMany(count, m.submittedName) : s.duplicateActiveName(name);
  if (m.confidence === 'email') return many ? s.duplicateArchivedEmailMany(count) : s.duplicateArchivedEmail(name);
  return many ? s.duplicateArchivedNameMany(count, m.submittedName) : s.duplicateArchivedName(name);
}
