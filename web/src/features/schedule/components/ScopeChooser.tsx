// Which occurrences of a repeating series a change or a cancellation applies to.
import { formatTemplate } from '@/i18n';
import type { ScheduleStrings } from '@/i18n/locales/en/schedule';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Button } from '@/ui/Button';
import type { Scope } from '../lib/mutations';
import { css } from './styles';

interface Props {
  S: ScheduleStrings;
  action: 'edit' | 'cancel' | 'reschedule';
  name: string;
  onChoose: (scope: Scope) => void;
  onKeep: () => void;
}

export function ScopeChooser({ S, action, name, onChoose, onKeep }: Props) {
  const cancel = action === 'cancel';
  return (
    <AlertDialog open onOpenChange={(o) => !o && onKeep()}>
      <AlertDialogContent data-testid="scope-chooser">
        <AlertDialogTitle>{cancel ? S.scopeCancelTitle : S.scopeEditTitle}</AlertDialogTitle>
        <AlertDialogDescription>{formatTemplate(cancel ? S.scopeCancelBody : S.scopeEditBody, { name })}</AlertDialogDescription>
        <div className={css.footer} style={{ flexDirection: 'column', alignItems: 'stretch' }}>
          <Button onClick={() => onChoose('this')}>{S.scopeThis}</Button>
          <Button variant="outline" onClick={() => onChoose('all')}>
            {S.scopeAll}
          </Button>
          <AlertDialogCancel asChild>
            <Button variant="ghost">{S.keep}</Button>
          </AlertDialogCancel>
        </div>
      </AlertDialogContent>
    </AlertDialog>
  );
}
