import type { ComponentProps, ReactNode } from 'react';
import { cn } from '@/lib/classNames';

export interface EmptyStateProps extends Omit<ComponentProps<'section'>, 'title'> {
  icon?: ReactNode;
  title: ReactNode;
  description?: ReactNode;
  action?: ReactNode;
  visual?: ReactNode;
  layout?: 'stack' | 'inline';
  dropzone?: boolean;
  progress?: ReactNode;
}

/** The card a list shows when it has nothing yet; `dropzone` gives it the dashed look of a drop target. */
export function EmptyState(props: EmptyStateProps) {
  const { icon, title, description, action, visual, layout = 'stack', dropzone = false, progress, className, ...rest } = props;
  return (
    <section className={cn('vt-empty', className)} data-layout={layout} data-dropzone={dropzone ? 'true' : undefined} {...rest}>
      {visual}
      {icon && (
        <span className="vt-empty-icon" aria-hidden="true">
          {icon}
        </span>
      )}
      <div className="vt-empty-text">
        <h3 className="vt-empty-title">{title}</h3>
        {description && <p className="vt-empty-description">{description}</p>}
        {progress}
      </div>
      {action && <div className="vt-empty-action">{action}</div>}
    </section>
  );
}
