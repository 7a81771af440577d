// The first line of the recap card.
import type { ClientRecap } from '@/features/quickStart';
import type { VaxoAssistantStrings } from '@/i18n/locales/en/vaxoAssistant';
import type { InterfaceLocale } from '../grammar/intents';
import { dayShortMonth } from '../commands/dates';

export function recapLead(recap: ClientRecap, s: VaxoAssistantStrings['recap'], locale: InterfaceLocale): string {
  const date = dayShortMonth(recap.sessionDate, locale);
  if (recap.points.length === 0) return s.empty(date);
  if (recap.processingDate) return s.processing(dayShortMonth(recap.processingDate, locale), date);
  return s.last(date);
}
