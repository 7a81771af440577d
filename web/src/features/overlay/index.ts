// What pages, the shell and other features use of this feature.
export { OverlayPage } from './components/OverlayPage';
