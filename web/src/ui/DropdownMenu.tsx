// Menus: open on pointer-down or Enter, Space and ArrowDown; arrows move, typing jumps, Escape closes
// and focus goes back to the trigger.
import * as M from '@radix-ui/react-dropdown-menu';
import { ChevronRight } from 'lucide-react';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';

export const DropdownMenu = M.Root;
export const DropdownMenuTrigger = M.Trigger;
export const DropdownMenuGroup = M.Group;
export const DropdownMenuSub = M.Sub;

export function DropdownMenuContent({ className, sideOffset = 4, align = 'start', ...rest }: ComponentProps<typeof M.Content>) {
  return (
    <M.Portal>
      <M.Content sideOffset={sideOffset} align={align} className={cn('vt-menu', className)} {...rest} />
    </M.Portal>
  );
}

export function DropdownMenuItem({ className, ...rest }: ComponentProps<typeof M.Item>) {
  return <M.Item className={cn('vt-menu-item', className)} {...rest} />;
}

export function DropdownMenuLabel({ className, ...rest }: ComponentProps<typeof M.Label>) {
  return <M.Label className={cn('vt-menu-label', className)} {...rest} />;
}

export function DropdownMenuSeparator({ className, ...rest }: ComponentProps<typeof M.Separator>) {
  return <M.Separator className={cn('vt-menu-separator', className)} {...rest} />;
}

export function DropdownMenuSubTrigger({ className, children, ...rest }: ComponentProps<typeof M.SubTrigger>) {
  return (
    <M.SubTrigger className={cn('vt-menu-item', className)} {...rest}>
      {children}
      <ChevronRight className="vt-menu-chevron" size={14} aria-hidden="true" />
    </M.SubTrigger>
  );
}

export function DropdownMenuSubContent({ className, sideOffset = 2, ...rest }: ComponentProps<typeof M.SubContent>) {
  return (
    <M.Portal>
      <M.SubContent sideOffset={sideOffset} className={cn('vt-menu vt-submenu', className)} {...rest} />
    </M.Portal>
  );
}
