// What pages, the shell and other features use of this feature.
export { WidgetPage } from './components/WidgetPage';
export { bridgeWindowOps } from './lib/useWindowFit';
export { WindowResizer } from './lib/windowSize';
export type { WindowOps } from './lib/windowSize';
