// The browser's recording roads and the desktop program's side of a hand-off.
// Main window (desktop, signed in): listenForHandoffs({ openActiveSession }) once; it answers each
// claimed "vantor://record?handoff=<id>" link with started / busy / blocked / failed.
export { answerHandoffClaim, handoffIdOf, listenForHandoffs } from './lib/handoffReceiver';
export type { HandoffAnswer, HandoffClaim, HandoffStarter } from './lib/handoffReceiver';
export { uploadWithBrowserTus } from './lib/browserTus';
export type { BrowserTusOutcome, BrowserTusRequest, BrowserTusTarget } from './lib/browserTus';
