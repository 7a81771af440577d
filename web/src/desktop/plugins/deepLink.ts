import { invoke, listen } from '../index';

/** The links the program was launched with, or null. */
export function getCurrent(): Promise<string[] | null> {
  return invoke<string[] | null>('plugin:deep-link|get_current');
}

export function onOpenUrl(cb: (urls: string[]) => void): () => void {
  return listen<string[]>('deep-link://new-url', (urls) => {
    if (Array.isArray(urls)) cb(urls.filter((u) => typeof u === 'string'));
  });
}
