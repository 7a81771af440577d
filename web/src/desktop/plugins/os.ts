import { invoke } from '../index';

/** The operating system's locale tag ("de-AT"), or null when unknown. */
export function locale(): Promise<string | null> {
  return invoke<string | null>('plugin:os|locale');
}
export function platform(): Promise<string> {
  return invoke<string>('plugin:os|platform');
}
export function version(): Promise<string> {
  return invoke<string>('plugin:os|version');
}
