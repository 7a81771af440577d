import { invoke } from '../index';

export function isFocused(): Promise<boolean> {
  return invoke<boolean>('plugin:window|is_focused');
}
export function isVisible(): Promise<boolean> {
  return invoke<boolean>('plugin:window|is_visible');
}
export function isMinimized(): Promise<boolean> {
  return invoke<boolean>('plugin:window|is_minimized');
}
export function startDragging(): Promise<void> {
  return invoke<void>('plugin:window|start_dragging');
}
