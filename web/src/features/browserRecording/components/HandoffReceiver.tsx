// Main window of the program: answers the browser's recording hand-offs.
import { useEffect } from 'react';
import { useRouter } from 'next/router';
import { listenForHandoffs } from '../lib/handoffReceiver';

export function HandoffReceiver() {
  const router = useRouter();
  useEffect(() => listenForHandoffs({ openActiveSession: () => void router.push('/active-session') }), [router]);
  return null;
}
