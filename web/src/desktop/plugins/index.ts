// Plugin interfaces of the desktop shell. Each is its own chunk, loaded the first time it is needed;
// a failed load leaves the feature off.
import { getTransport } from '../transport';

type Loader<T> = () => Promise<T>;

function lazy<T>(load: Loader<T>): () => Promise<T | null> {
  let pending: Promise<T | null> | null = null;
  return () => {
    if (!getTransport()) return Promise.resolve(null);
    if (!pending) pending = load().catch(() => null);
    return pending;
  };
}

export const loadAppPlugin = lazy(() => import('./app'));
export const loadOsPlugin = lazy(() => import('./os'));
export const loadDeepLinkPlugin = lazy(() => import('./deepLink'));
export const loadUpdaterPlugin = lazy(() => import('./updater'));
export const loadProcessPlugin = lazy(() => import('./process'));
export const loadOpenerPlugin = lazy(() => import('./opener'));
export const loadWindowPlugin = lazy(() => import('./window'));
export const loadFilesPlugin = lazy(() => import('./files'));
