// The browser's recording roads and the desktop program's side of a hand-off.
// Main window (desktop): MainWindow mounts <HandoffReceiver/>, which answers each
// claimed "vantor://record?handoff=<id>" link with started / busy / blocked / failed.
export { answerHandoffClaim, handoffIdOf, listenForHandoffs } from './lib/handoffReceiver';
export { HandoffReceiver } from './components/HandoffReceiver';
export type { HandoffAnswer, HandoffClaim, HandoffStarter } from './lib/handoffReceiver';
export { uploadWithBrowserTus } from './lib/browserTus';
export type { BrowserTusOutcome, BrowserTusRequest, BrowserTusTarget } from './lib/browserTus';
export { WAV_HEADER_BYTES, wavBlob, wavHeader } from './lib/wav';
