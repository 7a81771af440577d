// A single choice from a list that opens over the page; typing jumps to an entry.
import * as S from '@radix-ui/react-select';
import { Check, ChevronDown } from 'lucide-react';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';

export const Select = S.Root;
export const SelectValue = S.Value;
export const SelectGroup = S.Group;

export function SelectTrigger({ className, children, ...rest }: ComponentProps<typeof S.Trigger>) {
  return (
    <S.Trigger className={cn('vt-select', className)} {...rest}>
      {children}
      <S.Icon asChild>
        <ChevronDown className="vt-select-icon" size={16} aria-hidden="true" />
      </S.Icon>
    </S.Trigger>
  );
}

export function SelectContent({ className, position = 'popper', sideOffset = 4, children, ...rest }: ComponentProps<typeof S.Content>) {
  return (
    <S.Portal>
      <S.Content position={position} sideOffset={sideOffset} className={cn('vt-menu vt-select-content', className)} {...rest}>
        <S.Viewport>{children}</S.Viewport>
      </S.Content>
    </S.Portal>
  );
}

export function SelectItem({ className, children, ...rest }: ComponentProps<typeof S.Item>) {
  return (
    <S.Item className={cn('vt-menu-item', className)} {...rest}>
      <S.ItemText>{children}</S.ItemText>
      <S.ItemIndicator className="vt-menu-check">
        <Check size={14} aria-hidden="true" />
      </S.ItemIndicator>
    </S.Item>
  );
}

export function SelectLabel({ className, ...rest }: ComponentProps<typeof S.Label>) {
  return <S.Label className={cn('vt-menu-label', className)} {...rest} />;
}
