// Holds the history import dialog for the page: openHistoryImport() shows it from anywhere in the page.
// It stays mounted after closing, so a transfer goes on while the dialog is minimised.
import { useEffect, useState } from 'react';
import { useRouter } from 'next/router';
import { useLocale } from '@/i18n/useLocale';
import { createHistoryClient, loadHistoryData, readSessionStatuses } from '../lib/historyData';
import { ImportHistoryDialog } from './ImportHistoryDialog';

export const OPEN_HISTORY_IMPORT_EVENT = 'vantor:open-history-import';

export function openHistoryImport(): void {
  window.dispatchEvent(new Event(OPEN_HISTORY_IMPORT_EVENT));
}

export function HistoryImportHost() {
  const { strings, locale } = useLocale();
  const router = useRouter();
  const [open, setOpen] = useState(false);
  const [mounted, setMounted] = useState(false);
  useEffect(() => {
    const show = () => {
      setMounted(true);
      setOpen(true);
    };
    window.addEventListener(OPEN_HISTORY_IMPORT_EVENT, show);
    return () => window.removeEventListener(OPEN_HISTORY_IMPORT_EVENT, show);
  }, []);
  if (!mounted) return null;
  return (
    <ImportHistoryDialog
      strings={strings}
      locale={locale}
      open={open}
      onOpenChange={setOpen}
      loadData={loadHistoryData}
      createClient={createHistoryClient}
      readStatuses={readSessionStatuses}
      openSession={(id) => {
        setOpen(false);
        void router.push(`/sessions/${id}`);
      }}
      openClients={() => {
        setOpen(false);
        void router.push('/');
      }}
    />
  );
}
