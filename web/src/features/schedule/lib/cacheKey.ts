// Where the schedule cache lives, apart from its reader, so sign-out can drop it without loading more.
import { removeLocal } from '@/lib/storage';

export const CACHE_KEY = 'vantor:schedule:cache:v1';

export function clearCache(): void {
  removeLocal(CACHE_KEY);
}
