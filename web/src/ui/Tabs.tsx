// Tabs with their panels; arrows move between tabs, the focused tab is shown.
import * as T from '@radix-ui/react-tabs';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';

export function Tabs({ className, ...rest }: ComponentProps<typeof T.Root>) {
  return <T.Root className={cn('vt-tabs', className)} {...rest} />;
}

export function TabsList({ className, ...rest }: ComponentProps<typeof T.List>) {
  return <T.List className={cn('vt-tabs-list', className)} {...rest} />;
}

export function TabsTrigger({ className, ...rest }: ComponentProps<typeof T.Trigger>) {
  return <T.Trigger className={cn('vt-tab', className)} {...rest} />;
}

export function TabsContent({ className, ...rest }: ComponentProps<typeof T.Content>) {
  return <T.Content className={cn('vt-tab-panel', className)} {...rest} />;
}
