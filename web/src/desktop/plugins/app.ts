import { invoke } from '../index';

export function getVersion(): Promise<string> {
  return invoke<string>('plugin:app|version');
}
