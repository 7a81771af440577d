// The page's conversation as the pages see it; light, so every page can declare its screen.
import { createContext, useContext, useEffect } from 'react';
import type { Scope } from '../commands/types';
import type { ConversationStore } from '../conversation/store';

export const AssistantContext = createContext<ConversationStore | null>(null);

/** The page's conversation, or null where no assistant is mounted. */
export function useAssistantStore(): ConversationStore | null {
  return useContext(AssistantContext);
}

/** Declares what the page shows; the conversation follows it by its own rules. */
export function useAssistantScreen(surface: string, scope: Scope | null): void {
  const store = useContext(AssistantContext);
  const key = JSON.stringify(scope);
  useEffect(() => {
    store?.useScreen(surface, key === 'null' ? null : (JSON.parse(key) as Scope));
  }, [store, surface, key]);
}
