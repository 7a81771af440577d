// Headings the therapist puts between a client's agreements: a shared cache per client, changed
// optimistically and reloaded from the service when a write fails.
import type { SupabaseClient } from '@supabase/supabase-js';

export const HEADINGS_EVENT = 'vantor:agreement-headings';

export interface AgreementHeading {
  id: string;
  clientId: string;
  text: string;
  afterPointId: string | null;
  position: number;
  /** Added but not named yet: not stored. */
  draft?: boolean;
}

interface Row {
  id: string;
  client_id: string;
  text: string | null;
  after_point_id: string | null;
  position: number | null;
  created_at?: string;
}

export class AgreementHeadings {
  private byClient = new Map<string, AgreementHeading[]>();

  constructor(
    private readonly sb: SupabaseClient,
    private readonly newId: () => string = () => crypto.randomUUID(),
  ) {}

  headings(clientId: string): AgreementHeading[] {
    return this.byClient.get(clientId) ?? [];
  }

  private set(clientId: string, list: AgreementHeading[]): void {
    this.byClient.set(clientId, list);
    try {
      window.dispatchEvent(new CustomEvent(HEADINGS_EVENT, { detail: { clientId } }));
    } catch {
      /* no window */
    }
  }

  async load(clientId: string): Promise<AgreementHeading[]> {
    const { data, error } = await this.sb
      .from('client_agreement_headings')
      .select('id, client_id, text, after_point_id, position, created_at')
      .eq('client_id', clientId)
      .order('position', { ascending: true })
      .order('created_at', { ascending: true });
    if (error || !Array.isArray(data)) return this.headings(clientId);
    const drafts = this.headings(clientId).filter((h) => h.draft);
    const list = (data as Row[]).map((r) => ({ id: r.id, clientId: r.client_id, text: r.text ?? '', afterPointId: r.after_point_id, position: r.position ?? 0 }));
    this.set(clientId, [...list, ...drafts]);
    return this.headings(clientId);
  }

  private nextPosition(clientId: string): number {
    return this.headings(clientId).reduce((m, h) => Math.max(m, h.position), 0) + 1;
  }

  /** A blank heading after a point; it is stored once it has a name. */
  add(clientId: string, afterPointId: string | null): string {
    const id = this.newId();
    this.set(clientId, [...this.headings(clientId), { id, clientId, text: '', afterPointId, position: this.nextPosition(clientId), draft: true }]);
    return id;
  }

  private async write(clientId: string, run: () => PromiseLike<{ error: unknown }>): Promise<boolean> {
    const { error } = await run();
    if (error) {
      await this.load(clientId);
      return false;
    }
    return true;
  }

  async rename(clientId: string, id: string, text: string): Promise<boolean> {
    const h = this.headings(clientId).find((x) => x.id === id);
    const t = text.trim();
    if (!h || t === '') return false;
    this.set(clientId, this.headings(clientId).map((x) => (x.id === id ? { ...x, text: t, draft: false } : x)));
    if (h.draft) {
      return this.write(clientId, () =>
        this.sb.from('client_agreement_headings').insert({ id, client_id: clientId, text: t, after_point_id: h.afterPointId, position: h.position }),
      );
    }
    return this.write(clientId, () => this.sb.from('client_agreement_headings').update({ text: t }).eq('id', id));
  }

  async remove(clientId: string, id: string): Promise<boolean> {
    const h = this.headings(clientId).find((x) => x.id === id);
    if (!h) return false;
    this.set(clientId, this.headings(clientId).filter((x) => x.id !== id));
    if (h.draft) return true;
    return this.write(clientId, () => this.sb.from('client_agreement_headings').delete().eq('id', id));
  }

  async move(clientId: string, id: string, afterPointId: string | null): Promise<boolean> {
    const h = this.headings(clientId).find((x) => x.id === id);
    if (!h) return false;
    const position = this.nextPosition(clientId);
    this.set(clientId, this.headings(clientId).map((x) => (x.id === id ? { ...x, afterPointId, position } : x)));
    if (h.draft) return true;
    return this.write(clientId, () => this.sb.from('client_agreement_headings').update({ after_point_id: afterPointId, position }).eq('id', id));
  }
}

export type RecapRow = { kind: 'point'; pointId: string } | { kind: 'heading'; headingId: string };

/**
 * Headings interleaved with the points: a heading stands before the first point after its anchor;
 * headings whose anchor is missing go last.
 */
export function interleave(pointIds: string[], headings: AgreementHeading[]): RecapRow[] {
  const rows: RecapRow[] = [];
  const sorted = [...headings].sort((a, b) => a.position - b.position);
  const placed = new Set<string>();
  const before = (index: number) => {
    const anchor = index === 0 ? null : pointIds[index - 1];
    for (const h of sorted) {
      if (placed.has(h.id) || h.afterPointId !== anchor) continue;
      placed.add(h.id);
      rows.push({ kind: 'heading', headingId: h.id });
    }
  };
  pointIds.forEach((id, i) => {
    before(i);
    rows.push({ kind: 'point', pointId: id });
  });
  if (pointIds.length > 0) before(pointIds.length);
  for (const h of sorted) if (!placed.has(h.id)) rows.push({ kind: 'heading', headingId: h.id });
  return rows;
}
