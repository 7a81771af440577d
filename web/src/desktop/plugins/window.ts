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
export function setFocus(): Promise<void> {
  return invoke<void>('plugin:window|set_focus');
}

/** The calling window's geometry in logical pixels; the program speaks physical ones. */
export async function scaleFactor(): Promise<number> {
  const s = await invoke<unknown>('plugin:window|scale_factor');
  return typeof s === 'number' && s > 0 ? s : 1;
}
export async function logicalInnerSize(): Promise<{ width: number; height: number }> {
  const [s, v] = await Promise.all([scaleFactor(), invoke<{ width: number; height: number }>('plugin:window|inner_size')]);
  return { width: Math.round(v.width / s), height: Math.round(v.height / s) };
}
export async function logicalOuterPosition(): Promise<{ x: number; y: number }> {
  const [s, v] = await Promise.all([scaleFactor(), invoke<{ x: number; y: number }>('plugin:window|outer_position')]);
  return { x: v.x / s, y: v.y / s };
}
export async function setLogicalSize(size: { width: number; height: number }): Promise<void> {
  const s = await scaleFactor();
  await invoke('plugin:window|set_size', { width: Math.round(size.width * s), height: Math.round(size.height * s) });
}
export async function setLogicalPosition(p: { x: number; y: number }): Promise<void> {
  const s = await scaleFactor();
  await invoke('plugin:window|set_position', { x: Math.round(p.x * s), y: Math.round(p.y * s) });
}
/** Focus changes of the calling window, from the page's own focus events. */
export function onFocusChange(cb: (focused: boolean) => void): () => void {
  const on = () => cb(true);
  const off = () => cb(false);
  window.addEventListener('focus', on);
  window.addEventListener('blur', off);
  return () => {
    window.removeEventListener('focus', on);
    window.removeEventListener('blur', off);
  };
}
export function hide(): Promise<void> {
  return invoke<void>('plugin:window|hide');
}
