// What shows of a client while names are hidden on the schedule.

export const HIDDEN_PRICE = '•••';

/** The initial of every word, each with a full stop ("Anna Karenina" -> "A. K."). */
export function hiddenName(name: string): string {
  return name
    .trim()
    .split(/\s+/u)
    .filter(Boolean)
    .map((w) => `${(Array.from(w)[0] ?? '').toLocaleUpperCase()}.`)
    .join(' ');
}

export function shownName(name: string, hidden: boolean): string {
  return hidden ? hiddenName(name) : name;
}
