import { useEffect, useState } from 'react';
import { DEFAULT_AFTER_STOP, subscribeAfterStop, type AfterStopState } from './state';

export function useAfterStopState(): AfterStopState {
  const [state, setState] = useState<AfterStopState>(DEFAULT_AFTER_STOP);
  useEffect(() => subscribeAfterStop(setState), []);
  return state;
}
