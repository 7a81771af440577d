// The switches that turn the schedule and website sections on or off: read once per signed-in user,
// kept in one value with subscribers, written at once and put back when the write fails.
import type { SupabaseClient } from '@supabase/supabase-js';
import { track } from '@/analytics';

export type Section = 'schedule' | 'site';
export type SectionState = Record<Section, boolean>;

const COLUMNS: Record<Section, string> = { schedule: 'schedule_section_enabled', site: 'site_section_enabled' };
const ALL_ON: SectionState = { schedule: true, site: true };

/** A stored switch is on unless it is false: rows from before the switch existed hold null. */
export const sectionOn = (stored: unknown): boolean => stored !== false;

export class SectionSwitches {
  private value: SectionState = ALL_ON;
  private readFor: string | null = null;
  private listeners = new Set<() => void>();

  get state(): SectionState {
    return this.value;
  }

  subscribe(l: () => void): () => void {
    this.listeners.add(l);
    return () => this.listeners.delete(l);
  }

  private set(v: SectionState): void {
    this.value = v;
    for (const l of [...this.listeners]) l();
  }

  /** Reads the profile once per user; anything but false counts as on. */
  async load(client: SupabaseClient, userId: string): Promise<void> {
    if (this.readFor === userId) return;
    this.readFor = userId;
    const { data, error } = await client.from('therapist_profiles').select('schedule_section_enabled, site_section_enabled').eq('id', userId).maybeSingle();
    if (error || this.readFor !== userId) return;
    const row = (data ?? {}) as Record<string, unknown>;
    this.set({ schedule: sectionOn(row.schedule_section_enabled), site: sectionOn(row.site_section_enabled) });
  }

  /** Shows the new value at once; a failed write restores the old one and answers false. */
  async write(client: SupabaseClient, userId: string, section: Section, enabled: boolean): Promise<boolean> {
    const before = this.value;
    this.set({ ...before, [section]: enabled });
    const { error } = await client.from('therapist_profiles').update({ [COLUMNS[section]]: enabled }).eq('id', userId);
    if (error) {
      this.set({ ...this.value, [section]: before[section] });
      return false;
    }
    track('section_toggled', { section, enabled });
    return true;
  }

  /** Signing out forgets the value. */
  reset(): void {
    this.readFor = null;
    this.set(ALL_ON);
  }
}

/** The one value the pages of this window share. */
export const sectionSwitches = new SectionSwitches();
