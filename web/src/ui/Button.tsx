// The one button: variants are data, written to data-variant and data-size for styles and tests.
import { Slot } from '@radix-ui/react-slot';
import type { ComponentProps } from 'react';
import { cn } from '@/lib/classNames';

export const BUTTON_VARIANTS = {
  variant: { solid: 'vt-button-solid', outline: 'vt-button-outline', ghost: 'vt-button-ghost' },
  size: { regular: '', small: 'vt-button-small' },
} as const;

export type ButtonVariant = keyof typeof BUTTON_VARIANTS.variant;
export type ButtonSize = keyof typeof BUTTON_VARIANTS.size;

export interface ButtonProps extends ComponentProps<'button'> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** Gives the look to the one child element instead (a link that reads as a button). */
  asChild?: boolean;
}

export function Button({ variant = 'solid', size = 'regular', asChild = false, className, type, ...rest }: ButtonProps) {
  const classes = cn('vt-button', BUTTON_VARIANTS.variant[variant], BUTTON_VARIANTS.size[size], className);
  if (asChild) return <Slot data-variant={variant} data-size={size} className={classes} {...rest} />;
  return <button type={type ?? 'button'} data-variant={variant} data-size={size} className={classes} {...rest} />;
}
