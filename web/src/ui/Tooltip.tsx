// A short label shown on hover and on keyboard focus of its trigger.
import * as T from '@radix-ui/react-tooltip';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';

export const TooltipTrigger = T.Trigger;

/** Each tooltip carries its own provider, so no page has to mount one. */
export function Tooltip({ delayDuration = 400, ...rest }: ComponentProps<typeof T.Root>) {
  return (
    <T.Provider delayDuration={delayDuration}>
      <T.Root {...rest} />
    </T.Provider>
  );
}

export function TooltipContent({ className, sideOffset = 6, ...rest }: ComponentProps<typeof T.Content>) {
  return (
    <T.Portal>
      <T.Content sideOffset={sideOffset} className={cn('vt-tooltip', className)} {...rest} />
    </T.Portal>
  );
}
