// Half-way values go to the even neighbour. The value is scaled first; a scaled value within a
// hair of .5 counts as half-way, so decimal inputs such as 2.675 (stored as 2.67499…) still do.
const EPSILON = 1e-9;

export function roundHalfEven(value: number, places = 0): number {
  if (!Number.isFinite(value)) return value;
  const scale = 10 ** places;
  const scaled = value * scale;
  const floor = Math.floor(scaled);
  const rest = scaled - floor;
  const guard = EPSILON * Math.max(1, Math.abs(scaled));
  let whole: number;
  if (Math.abs(rest - 0.5) <= guard) whole = floor % 2 === 0 ? floor : floor + 1;
  else whole = rest < 0.5 ? floor : floor + 1;
  // `+ 0` turns −0 into 0.
  return whole / scale + 0;
}

/** 100 × part / whole as a whole percentage; 0 when the whole is 0. */
export function percent(part: number, whole: number): number {
  return whole > 0 ? roundHalfEven((100 * part) / whole) : 0;
}
