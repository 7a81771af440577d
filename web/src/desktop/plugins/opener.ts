import { invoke } from '../index';

/** Opens a URL in the system browser (the program accepts http, https, mailto and webcal). */
export function openUrl(url: string): Promise<void> {
  return invoke<void>('plugin:opener|open_url', { url });
}
