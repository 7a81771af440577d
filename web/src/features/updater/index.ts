// What pages, the shell and other features use of this feature.
export { Updater } from './components/Updater';
export { getUpdateController } from './instance';
