// What pages, the shell and other features use of this feature: the main window frame's pieces that
// are not the shell itself (navigation intents, sidebar preferences).
export { NavIntents, createIntents, intentAddress } from './lib/navIntents';
export type { IntentHandler, NavIntent } from './lib/navIntents';
export { SIDEBAR, clampSidebarWidth, releaseWidth, sidebarMax, storedWidth, useSidebarPrefs } from './lib/sidebarPrefs';
export { dividerKey, dragPreview } from './lib/divider';
export type { DragPreview, SidebarState } from './lib/divider';
export { Frame } from './components/Frame';
export type { FrameProps, FrameTexts } from './components/Frame';
export { onWindowDragRegion } from './components/Frame';
