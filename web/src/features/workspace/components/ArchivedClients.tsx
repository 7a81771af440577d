// Settings section "Archived clients": restore or delete for good.
import { useState } from 'react';
import { Avatar } from '@/ui/Avatar';
import { Button } from '@/ui/Button';
import { EmptyState } from '@/ui/EmptyState';
import { Skeleton } from '@/ui/Skeleton';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { DialogActions } from '@/ui/Dialog';
import type { Strings } from '@/i18n';
import type { ClientView } from '@/features/account';

export interface ArchivedClientsProps {
  strings: Strings;
  archived: ClientView[];
  loading: boolean;
  onRestore: (id: string) => void;
  onDelete: (id: string) => Promise<boolean>;
}

export function ArchivedClients({ strings, archived, loading, onRestore, onDelete }: ArchivedClientsProps) {
  const t = strings.main.clients;
  const [asking, setAsking] = useState<ClientView | null>(null);
  const [busy, setBusy] = useState(false);
  return (
    <section className="vt-settings-section" data-testid="archived-clients">
      <h2>{t.archivedTitle}</h2>
      <p className="vt-muted">{t.archivedDescription}</p>
      {loading && archived.length === 0 ? (
        <Skeleton className="vt-session-skeleton" />
      ) : archived.length === 0 ? (
        <EmptyState title={t.archivedEmptyTitle} description={t.archivedEmptyBody} />
      ) : (
        <ul className="vt-archived-list">
          {archived.map((c) => (
            <li key={c.id} className="vt-archived-row">
              <Avatar name={c.displayName} colorKey={c.id} size={28} picture={c.avatarSrc} />
              <span className="vt-client-name">{c.displayName}</span>
              <Button size="small" variant="outline" onClick={() => onRestore(c.id)}>
                {t.unarchive}
              </Button>
              <Button size="small" variant="ghost" onClick={() => setAsking(c)}>
                {t.delete}
              </Button>
            </li>
          ))}
        </ul>
      )}
      <AlertDialog open={asking !== null} onOpenChange={(o) => !o && !busy && setAsking(null)}>
        <AlertDialogContent>
          <AlertDialogTitle>{asking ? t.deleteTitle(asking.displayName) : ''}</AlertDialogTitle>
          <AlertDialogDescription>{asking ? t.deleteBody(asking.displayName) : ''}</AlertDialogDescription>
          <DialogActions>
            <AlertDialogCancel asChild>
              <Button variant="ghost" disabled={busy}>
                {t.cancel}
              </Button>
            </AlertDialogCancel>
            <Button
              disabled={busy}
              onClick={async () => {
                if (!asking) return;
                setBusy(true);
                const ok = await onDelete(asking.id);
                setBusy(false);
                if (ok) setAsking(null);
              }}
            >
              {busy ? t.deleting : t.delete}
            </Button>
          </DialogActions>
        </AlertDialogContent>
      </AlertDialog>
    </section>
  );
}
