// The booking link as the assistant needs it comes from the schedule, which owns it.
export { CloudBookingLinks } from '@/features/schedule';
export type { BookingLinkError, BookingLinkResult, BookingLinks } from '@/features/schedule';
