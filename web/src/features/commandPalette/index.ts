// What pages, the shell and other features use of this feature.
export { CommandList } from './components/CommandList';
export type { CommandListProps } from './components/CommandList';
export type { PaletteItem, PaletteGroup, CreateAction } from './lib/types';
export { scoreText } from './lib/match';
