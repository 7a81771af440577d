// The operators' console: sign-in, then the prompt catalog and the pipeline monitor in six tabs.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import { getSupabaseClient } from '@/cloud/client';
import { completeSignIn, consumeSignInStarted, linkFields } from '@/features/auth';
import { useLocale } from '@/i18n/useLocale';
import { Skeleton } from '@/ui/Skeleton';
import { Tabs, TabsContent, TabsList, TabsTrigger } from '@/ui/Tabs';
import { adminPrompts, type Catalog } from '../api/admin';
import { SignInPanel } from './SignInPanel';
import { PromptsTab } from './PromptsTab';
import { KnowledgePacksTab, ModelsTab, NoteBlocksTab, RoutingTab } from './CatalogTabs';
import { SessionsTab } from './SessionsTab';

export const FLASH_MS = 2_500;

type Phase =
  | { state: 'loading' }
  | { state: 'no_session' }
  | { state: 'forbidden' }
  | { state: 'error'; text: string }
  | { state: 'ready'; catalog: Catalog };

export interface TabProps {
  catalog: Catalog;
  /** Shows the result of an action on the flash line. */
  flash: (text: string) => void;
  /** Loads the catalog again after a change. */
  reload: () => Promise<void>;
}

const hasSignInResult = (href: string) => Object.keys(linkFields(href)).length > 0;

export function AdminConsole() {
  const { strings } = useLocale();
  const [phase, setPhase] = useState<Phase>({ state: 'loading' });
  const [flashText, setFlashText] = useState<string | null>(null);
  const flashTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const flash = useCallback((text: string) => {
    setFlashText(text);
    if (flashTimer.current) clearTimeout(flashTimer.current);
    flashTimer.current = setTimeout(() => setFlashText(null), FLASH_MS);
  }, []);
  useEffect(() => () => (flashTimer.current ? clearTimeout(flashTimer.current) : undefined), []);

  const loadCatalog = useCallback(async () => {
    const r = await adminPrompts<Catalog>('catalog');
    if (r.ok) setPhase({ state: 'ready', catalog: r.data });
    else if (r.error.code === 'not_admin') setPhase({ state: 'forbidden' });
    else setPhase({ state: 'error', text: `Error: ${r.error.message || 'Failed to load.'}` });
  }, []);

  const start = useCallback(
    async (client: SupabaseClient) => {
      const href = window.location.href;
      if (hasSignInResult(href)) {
        // Tokens in the address count only after a sign-in this web view started within the hour.
        const allowUrlTokens = consumeSignInStarted();
        const failure = await completeSignIn(client, href, strings, { allowUrlTokens });
        window.history.replaceState(window.history.state, '', window.location.pathname);
        if (failure) {
          setPhase({ state: 'error', text: failure });
          return;
        }
      }
      const { data } = await client.auth.getSession();
      if (!data.session) setPhase({ state: 'no_session' });
      else await loadCatalog();
    },
    [loadCatalog, strings],
  );

  useEffect(() => {
    const client = getSupabaseClient();
    if (!client) {
      setPhase({ state: 'error', text: 'Supabase is not configured.' });
      return;
    }
    void start(client);
    // Runs once per page: the sign-in result in the address is spent by the first run.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  if (phase.state === 'loading')
    return (
      <div className="vt-admin" data-testid="admin-loading">
        {[0, 1, 2, 3, 4].map((i) => (
          <Skeleton key={i} className="vt-admin-skeleton" />
        ))}
      </div>
    );
  if (phase.state === 'no_session') return <SignInPanel onSignedIn={() => void loadCatalog()} />;
  if (phase.state === 'forbidden')
    return (
      <div className="vt-admin" data-testid="admin-forbidden">
        <p>
          Your account is not an admin. Ask to be added to <code>app_admins</code>.
        </p>
      </div>
    );
  if (phase.state === 'error')
    return (
      <div className="vt-admin" data-testid="admin-error">
        <p className="vt-notice vt-notice-error">{phase.text}</p>
      </div>
    );

  const props: TabProps = { catalog: phase.catalog, flash, reload: loadCatalog };
  return (
    <div className="vt-admin" data-testid="admin-ready">
      <p className="vt-admin-flash" role="status" aria-live="polite">
        {flashText}
      </p>
      <h1>Prompts &amp; model routing</h1>
      <p className="vt-admin-muted">DB overrides layered over code defaults. Empty = stock behavior.</p>
      <Tabs defaultValue="prompts">
        <TabsList>
          <TabsTrigger value="prompts">Prompts</TabsTrigger>
          <TabsTrigger value="blocks">Note blocks</TabsTrigger>
          <TabsTrigger value="packs">Knowledge packs</TabsTrigger>
          <TabsTrigger value="models">Models</TabsTrigger>
          <TabsTrigger value="routing">Routing</TabsTrigger>
          <TabsTrigger value="sessions">Sessions</TabsTrigger>
        </TabsList>
        <TabsContent value="prompts">
          <PromptsTab {...props} />
        </TabsContent>
        <TabsContent value="blocks">
          <NoteBlocksTab {...props} />
        </TabsContent>
        <TabsContent value="packs">
          <KnowledgePacksTab {...props} />
        </TabsContent>
        <TabsContent value="models">
          <ModelsTab {...props} />
        </TabsContent>
        <TabsContent value="routing">
          <RoutingTab {...props} />
        </TabsContent>
        <TabsContent value="sessions">
          <SessionsTab />
        </TabsContent>
      </Tabs>
    </div>
  );
}
