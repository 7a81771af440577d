// Modal dialogs: focus stays inside, Escape and a click outside close, focus returns to where it was.
import * as D from '@radix-ui/react-dialog';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';
import { type FocusFallback, useReturnFocus } from './returnFocus';

export const Dialog = D.Root;
export const DialogTrigger = D.Trigger;
export const DialogClose = D.Close;

/** `focusAfter` names where focus goes on close when the element that opened the dialog is gone. */
export function DialogContent({ className, onOpenAutoFocus, onCloseAutoFocus, focusAfter, ...rest }: ComponentProps<typeof D.Content> & { focusAfter?: FocusFallback }) {
  const focus = useReturnFocus({ onOpenAutoFocus, onCloseAutoFocus }, focusAfter);
  return (
    <D.Portal>
      {/* The backdrop holds the dialog, so a tall one scrolls inside it. */}
      <D.Overlay className="vt-dialog-backdrop">
        <D.Content {...focus} className={cn('vt-dialog', className)} {...rest} />
      </D.Overlay>
    </D.Portal>
  );
}

export function DialogTitle({ className, ...rest }: ComponentProps<typeof D.Title>) {
  return <D.Title className={cn('vt-dialog-title', className)} {...rest} />;
}

export function DialogDescription({ className, ...rest }: ComponentProps<typeof D.Description>) {
  return <D.Description className={cn('vt-dialog-description', className)} {...rest} />;
}

export function DialogActions({ className, ...rest }: ComponentProps<'div'>) {
  return <div className={cn('vt-dialog-actions', className)} {...rest} />;
}
