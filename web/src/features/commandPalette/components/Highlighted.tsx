import { highlightRanges } from '../lib/match';

/** Text with the parts matching the query in bold; always rendered as text. */
export function Highlighted({ text, query, fuzzy = true }: { text: string; query: string; fuzzy?: boolean }) {
  const ranges = highlightRanges(text, query, fuzzy);
  if (ranges.length === 0) return <>{text}</>;
  const parts: React.ReactNode[] = [];
  let at = 0;
  ranges.forEach(([s, e], i) => {
    if (s > at) parts.push(text.slice(at, s));
    parts.push(<b key={i}>{text.slice(s, e)}</b>);
    at = e;
  });
  if (at < text.length) parts.push(text.slice(at));
  return <>{parts}</>;
}
