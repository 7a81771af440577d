import { useRef } from 'react';

/** A ref holding the latest render's value, for callbacks that are set up once. */
export function useLatest<T>(value: T): { readonly current: T } {
  const ref = useRef(value);
  ref.current = value;
  return ref;
}
