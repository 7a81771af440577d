// The site announcement's gift trigger: whoever offers the gift hands it over through this window
// event, and the mounted announcement takes it by cancelling the event.
export const SITE_GIFT_EVENT = 'vantor:site-gift';

export interface GiftRequest {
  /** The session whose note the gift waits for, when the therapist has no photo yet. */
  waitFor?: { sessionId: string; clientName: string };
}

/** Hands the gift to the mounted announcement; false when none took it. */
export function giveSiteGift(request: GiftRequest): boolean {
  return !window.dispatchEvent(new CustomEvent<GiftRequest>(SITE_GIFT_EVENT, { detail: request, cancelable: true }));
}
