// The tooltip behind LazyTooltip, a bundle of its own.
import { useEffect, useRef, type ReactElement, type ReactNode } from 'react';
import { Tooltip, TooltipContent, TooltipTrigger } from './Tooltip';

export default function LoadedTooltip({ label, refocus, children }: { label: ReactNode; refocus: boolean; children: ReactElement }) {
  const trigger = useRef<HTMLElement>(null);
  // The trigger was re-created under the keyboard's focus: give the focus back, which shows the tooltip.
  useEffect(() => {
    if (refocus) trigger.current?.focus();
  }, [refocus]);
  return (
    <Tooltip>
      <TooltipTrigger asChild ref={trigger as never}>
        {children}
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}
