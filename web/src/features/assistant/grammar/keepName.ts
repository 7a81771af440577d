// A rename typed in a case form ("переименуй Велну в Велну Смирнову") keeps the client's own first word.
import { nameTokens, tokenMatches } from './clientMatch';

export function keepGivenName(newName: string, currentName: string): string {
  const nw = newName.trim().split(/\s+/u);
  const cw = currentName.trim().split(/\s+/u);
  if (nw[0] === undefined || cw[0] === undefined || nw[0] === '') return newName.trim();
  const typed = nameTokens(nw[0])[0];
  const own = nameTokens(cw[0])[0];
  if (!typed || !own || typed === own || [...typed].length < 2) return newName.trim();
  if (!tokenMatches(typed, own)) return newName.trim();
  return [cw[0], ...nw.slice(1)].join(' ');
}
