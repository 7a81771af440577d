// What pages, the shell and other features use of this feature.
export { TrayPage } from './components/TrayPage';
