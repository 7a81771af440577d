// Client tests taken on the product's web site become this therapist's clients once a profile
// shows; new clients are told to every window and to the therapist.

export interface ClientTestsClaimDeps {
  /** The cloud's `claim_client_test_links`. */
  rpc: () => PromiseLike<{ data: unknown; error: { code?: string; message?: string } | null }>;
  track: (event: string, props: Record<string, unknown>) => void;
  log: (line: string) => void;
  /** Clients changed: every window loads its lists again. */
  announce: () => void;
  /** Tells the therapist how many clients were added. */
  toast: (created: number) => void;
}

export class ClientTestsClaim {
  private claimed = new Set<string>();

  constructor(private deps: ClientTestsClaimDeps) {}

  /** Claims once per user for this page; the number of clients created. */
  async run(userId: string): Promise<number> {
    if (this.claimed.has(userId)) return 0;
    this.claimed.add(userId);
    let answer: Awaited<ReturnType<ClientTestsClaimDeps['rpc']>>;
    try {
      answer = await this.deps.rpc();
    } catch (e) {
      this.deps.log(`Client test claim failed. ${e instanceof Error ? e.message : String(e)}`);
      return 0;
    }
    if (answer.error) {
      this.deps.log(`Client test claim failed. ${answer.error.code ?? ''}`.trim());
      return 0;
    }
    const row = (Array.isArray(answer.data) ? answer.data[0] : answer.data) as { links_claimed?: unknown; clients_created?: unknown } | null | undefined;
    const links = Math.max(0, Number(row?.links_claimed ?? 0) || 0);
    const clients = Math.max(0, Number(row?.clients_created ?? 0) || 0);
    if (links > 0) this.deps.track('client_test_links_claimed', { links, clients });
    if (clients > 0) {
      this.deps.announce();
      this.deps.toast(clients);
    }
    return clients;
  }
}
