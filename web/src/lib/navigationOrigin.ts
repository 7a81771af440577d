// Where the user came from: the surface of the path left by the last route change.
import { surfaceOf, trimPath } from './routes';

let currentPath: string | null = null;
let origin = 'launch';
let previous: { path: string | null; origin: string } | null = null;

export function navigationOrigin(): string {
  return origin;
}

export function noteMount(path: string): void {
  if (currentPath === null) currentPath = trimPath(path);
}

export function noteRouteStart(to: string): void {
  const next = trimPath(to);
  if (currentPath !== null && next === currentPath) return;
  previous = { path: currentPath, origin };
  origin = currentPath === null ? 'launch' : surfaceOf(currentPath);
  currentPath = next;
}

export function noteRouteError(): void {
  if (!previous) return;
  currentPath = previous.path;
  origin = previous.origin;
  previous = null;
}

export function resetNavigationOriginForTests(): void {
  currentPath = null;
  origin = 'launch';
  previous = null;
}
