import { invoke } from '../index';

export function relaunch(): Promise<void> {
  return invoke<void>('plugin:process|restart');
}
