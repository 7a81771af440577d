// The panel's settings menu, a bundle of its own: the menu library loads on the first press.
import type { ReactNode } from 'react';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';

export interface TrayMenuItem {
  label: string;
  onSelect: () => void;
  critical?: boolean;
  testId?: string;
}

/** Opens as it mounts: it replaces the stand-in trigger that was just pressed. */
export default function TrayMenu({ trigger, items }: { trigger: ReactNode; items: TrayMenuItem[] }) {
  return (
    <DropdownMenu defaultOpen>
      <DropdownMenuTrigger asChild>{trigger}</DropdownMenuTrigger>
      <DropdownMenuContent align="end" style={{ width: 180 }}>
        {items.map((item) => (
          <DropdownMenuItem
            key={item.label}
            className={item.critical ? 'vt-menu-critical' : undefined}
            onSelect={item.onSelect}
            data-testid={item.testId}
          >
            {item.label}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
