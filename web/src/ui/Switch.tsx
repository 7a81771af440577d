// An on/off control; Space and Enter toggle it.
import * as S from '@radix-ui/react-switch';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';

export function Switch({ className, ...rest }: ComponentProps<typeof S.Root>) {
  return (
    <S.Root className={cn('vt-switch', className)} {...rest}>
      <S.Thumb className="vt-switch-thumb" />
    </S.Root>
  );
}
