// A grey block in place of content that is still loading; hidden from screen readers.
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';

export function Skeleton({ className, ...rest }: ComponentProps<'div'>) {
  return <div aria-hidden="true" className={cn('vt-skeleton', className)} {...rest} />;
}
