import { use, type ReactNode } from 'react';
import { hasStrings, loadNamespaces, namespacesFor } from './index';

/**
 * Holds a page back (inside a Suspense boundary) until the English namespaces it renders have
 * arrived, so its pre-rendered English markup hydrates with the same texts.
 */
export function PageStrings({ path, children }: { path: string; children: ReactNode }) {
  const need = namespacesFor(path);
  if (!hasStrings('en', need)) use(loadNamespaces('en', need));
  return children;
}
