// The active session page's client choice: when the picker opens and how a pick reaches the running recording.
import { useEffect, useRef } from 'react';
import { errorText, listenReady } from '@/desktop';
import { EV } from '@/features/quickStart';
import { setRecordingClient, latestRecordingDraftId, setDraftClient, type RecordingClient } from '@/features/recording';

/** True when the address asks the page to open its client picker ("pickClient=1"). */
export function asksForPicker(asPath: string): boolean {
  const q = asPath.indexOf('?');
  if (q < 0) return false;
  const query = asPath.slice(q + 1).split('#')[0];
  return new URLSearchParams(query).get('pickClient') === '1';
}

/**
 * Opens the picker for the widget's open-picker request and, once, for "pickClient=1" in the address,
 * which is then dropped from the address without a new history entry.
 */
export function usePickerRequests(asPath: string, open: () => void, dropQuery: () => void): void {
  const openRef = useRef(open);
  openRef.current = open;
  const dropRef = useRef(dropQuery);
  dropRef.current = dropQuery;
  useEffect(() => {
    let live = true;
    let off: () => void = () => undefined;
    void listenReady<unknown>(EV.openPicker, () => {
      if (live) openRef.current();
    }).then((u) => {
      if (live) off = u;
      else u();
    });
    return () => {
      live = false;
      off();
    };
  }, []);
  const asks = asksForPicker(asPath);
  useEffect(() => {
    if (!asks) return;
    openRef.current();
    dropRef.current();
  }, [asks]);
}

/** Gives the running recording and its draft the client; false when the draft refused it. */
export async function assignRecordingClient(client: RecordingClient): Promise<boolean> {
  await setRecordingClient(client);
  const id = await latestRecordingDraftId();
  if (!id) return true;
  try {
    await setDraftClient(id, client);
    return true;
  } catch (e) {
    // The draft may be gone already (the recording ended); the recording keeps the client.
    return errorText(e).includes('draft_not_found');
  }
}
