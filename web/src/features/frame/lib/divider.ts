// What the sidebar's resize divider does with a pointer position or a key.
import { SIDEBAR, clampSidebarWidth } from './sidebarPrefs';

export interface SidebarState {
  collapsed: boolean;
  width: number;
}

export interface DragPreview {
  /** Left of the collapse threshold the sidebar shows as collapsed. */
  collapsed: boolean;
  width: number;
  /** Inside the snap zone the width is the default. */
  snapped: boolean;
}

export function dragPreview(x: number, max: number): DragPreview {
  if (x < SIDEBAR.collapseBelow) return { collapsed: true, width: clampSidebarWidth(x, max), snapped: false };
  if (x >= SIDEBAR.snapFrom && x <= SIDEBAR.snapTo) return { collapsed: false, width: SIDEBAR.defaultWidth, snapped: true };
  return { collapsed: false, width: clampSidebarWidth(x, max), snapped: false };
}

const STEP = 8;
const BIG_STEP = 24;

/** The state after a key on the divider, or null when the key does nothing there. */
export function dividerKey(key: string, shift: boolean, s: SidebarState, max: number): SidebarState | null {
  const step = shift ? BIG_STEP : STEP;
  switch (key) {
    case 'Enter':
      return { collapsed: false, width: SIDEBAR.defaultWidth };
    case 'ArrowLeft':
      return s.collapsed ? null : { collapsed: false, width: clampSidebarWidth(s.width - step, max) };
    case 'ArrowRight':
      return { collapsed: false, width: clampSidebarWidth(s.width + step, max) };
    case 'Home':
      return s.collapsed ? null : { collapsed: false, width: SIDEBAR.min };
    case 'End':
      return { collapsed: false, width: clampSidebarWidth(max, max) };
    default:
      return null;
  }
}
