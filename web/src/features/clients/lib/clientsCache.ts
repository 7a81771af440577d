// The clients screen's two lists, fetched once at a time and fresh for 30 s.
export interface ClientLists<T> {
  clients: T[];
  archivedClients: T[];
}

export const CLIENTS_FRESH_MS = 30_000;

export class ClientsScreenCache<T> {
  private value: ClientLists<T> | null = null;
  private fetchedAt = 0;
  private pending: Promise<ClientLists<T>> | null = null;
  private generation = 0;

  constructor(private readonly now: () => number = Date.now) {}

  get data(): ClientLists<T> | null {
    return this.value;
  }

  isFresh(): boolean {
    return this.fetchedAt > 0 && this.now() - this.fetchedAt < CLIENTS_FRESH_MS;
  }

  load(fetcher: () => Promise<ClientLists<T>>): Promise<ClientLists<T>> {
    if (this.pending) return this.pending;
    const gen = this.generation;
    const p = fetcher()
      .then((v) => {
        if (gen === this.generation) {
          this.value = v;
          // An empty answer is never taken as fresh.
          this.fetchedAt = v.clients.length === 0 && v.archivedClients.length === 0 ? 0 : this.now();
        }
        return v;
      })
      .finally(() => {
        if (this.pending === p) this.pending = null;
      });
    this.pending = p;
    return p;
  }

  getFreshOrLoad(fetcher: () => Promise<ClientLists<T>>): Promise<ClientLists<T>> {
    return this.isFresh() && this.value ? Promise.resolve(this.value) : this.load(fetcher);
  }

  prefetch(fetcher: () => Promise<ClientLists<T>>): void {
    if (!this.isFresh()) this.load(fetcher).catch(() => undefined);
  }

  invalidate(): void {
    this.fetchedAt = 0;
  }

  reset(): void {
    this.generation += 1;
    this.value = null;
    this.fetchedAt = 0;
    this.pending = null;
  }
}
