// What pages, the shell and other features use of this feature.
export { WidgetPage } from './components/WidgetPage';
