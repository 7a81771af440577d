// A modal panel that slides in from an edge of the window; it behaves as a dialog.
import * as D from '@radix-ui/react-dialog';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';
import { useReturnFocus } from './returnFocus';

export const Sheet = D.Root;
export const SheetTrigger = D.Trigger;
export const SheetClose = D.Close;

export function SheetContent({ className, onOpenAutoFocus, onCloseAutoFocus, side = 'bottom', ...rest }: ComponentProps<typeof D.Content> & { side?: 'bottom' | 'right' }) {
  const focus = useReturnFocus({ onOpenAutoFocus, onCloseAutoFocus });
  return (
    <D.Portal>
      <D.Overlay className="vt-dialog-backdrop" data-sheet="">
        <D.Content {...focus} className={cn('vt-sheet', className)} data-side={side} {...rest} />
      </D.Overlay>
    </D.Portal>
  );
}

export function SheetTitle({ className, ...rest }: ComponentProps<typeof D.Title>) {
  return <D.Title className={cn('vt-sheet-title', className)} {...rest} />;
}

export const SheetDescription = D.Description;
