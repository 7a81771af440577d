import type { ReactNode } from 'react';

export interface PaletteItem {
  id: string;
  label: string;
  description?: string;
  keywords?: string[];
  icon?: ReactNode;
  /** Shown at the row's end, such as a date. */
  meta?: string;
  onSelect?: () => void;
  onHighlight?: () => void;
  /** Sub-actions: choosing an item without onSelect opens them as a scope. */
  actions?: PaletteItem[];
  scopeHeading?: string;
  scopePlaceholder?: string;
}

export interface PaletteGroup {
  heading?: string;
  items: PaletteItem[];
  hideWhenEmpty?: boolean;
}

export interface CreateAction {
  label: (query: string) => string;
  icon?: ReactNode;
  onSelect: (query: string) => void;
}

export const CREATE_ID = '__create__';
