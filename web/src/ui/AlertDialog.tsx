// A dialog that needs an answer: no click outside closes it; Escape counts as the cancel answer.
import * as A from '@radix-ui/react-alert-dialog';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';
import { useReturnFocus } from './returnFocus';

export const AlertDialog = A.Root;
export const AlertDialogTrigger = A.Trigger;
export const AlertDialogAction = A.Action;
export const AlertDialogCancel = A.Cancel;

export function AlertDialogContent({ className, onOpenAutoFocus, onCloseAutoFocus, ...rest }: ComponentProps<typeof A.Content>) {
  const focus = useReturnFocus({ onOpenAutoFocus, onCloseAutoFocus });
  return (
    <A.Portal>
      <A.Overlay className="vt-dialog-backdrop">
        <A.Content {...focus} className={cn('vt-dialog', className)} {...rest} />
      </A.Overlay>
    </A.Portal>
  );
}

export function AlertDialogTitle({ className, ...rest }: ComponentProps<typeof A.Title>) {
  return <A.Title className={cn('vt-dialog-title', className)} {...rest} />;
}

export function AlertDialogDescription({ className, ...rest }: ComponentProps<typeof A.Description>) {
  return <A.Description className={cn('vt-dialog-description', className)} {...rest} />;
}
