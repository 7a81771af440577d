// Confirming or declining a client's booking request through the booking_decision function.
import type { SupabaseClient } from '@supabase/supabase-js';
import { functionReason } from './functionError';

export type DecisionReason = 'slot_taken' | 'already_decided' | 'expired' | 'failed';

export class BookingDecisionFailure extends Error {
  constructor(readonly reason: DecisionReason) {
    super(`booking_decision_${reason}`);
    this.name = 'BookingDecisionFailure';
  }
}

export function decisionReason(code: string): DecisionReason {
  if (code === 'slot_taken' || code === 'already_decided') return code;
  if (code === 'request_expired') return 'expired';
  return 'failed';
}

export interface Confirmed {
  clientId: string | null;
  clientCreated: boolean;
  videoLink: string | null;
  meetingError: string | null;
}

async function decide<T>(client: SupabaseClient, body: Record<string, unknown>): Promise<T> {
  let result: { data: unknown; error: unknown };
  try {
    result = await client.functions.invoke('booking_decision', { body });
  } catch {
    throw new BookingDecisionFailure('failed');
  }
  if (result.error) throw new BookingDecisionFailure(decisionReason(await functionReason(result.error)));
  return (result.data ?? {}) as T;
}

export async function confirmBooking(client: SupabaseClient, requestId: string): Promise<Confirmed> {
  const d = await decide<Partial<Confirmed>>(client, { action: 'confirm', requestId });
  return { clientId: d.clientId ?? null, clientCreated: d.clientCreated === true, videoLink: d.videoLink ?? null, meetingError: d.meetingError ?? null };
}

export async function declineBooking(client: SupabaseClient, requestId: string, reason: string | null, suggestedSlots: string[]): Promise<void> {
  await decide(client, { action: 'decline', requestId, reason: reason?.trim() ? reason.trim() : null, suggestedSlots });
}
