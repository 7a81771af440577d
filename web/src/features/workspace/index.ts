// What pages, the shell and other features use of this feature.
export { Workspace } from './components/Workspace';
export type { SettingsFrame, WorkspaceProps } from './components/Workspace';
export { shellHref, withoutShellKeys, SETTINGS_SECTIONS } from './lib/viewState';
export type { ShellTarget } from './lib/viewState';
export type { Nav, SettingsSection } from './lib/viewState';
export { searchContent, SearchCache } from './lib/search';
export { Palette } from './components/Palette';
export type { PaletteProps } from './components/Palette';
