import type { ReactNode } from 'react';
import { isDesktopShell } from '@/desktop/shell';
import { loadWindowPlugin } from '@/desktop/plugins';
import { Button, type ButtonVariant } from '@/ui/Button';

function startDrag(e: React.MouseEvent) {
  if (e.button !== 0 || !isDesktopShell()) return;
  void loadWindowPlugin().then((w) =>
    w?.startDragging().catch(() => console.warn('window drag failed')),
  );
}

/** The full-window stage every sign-in card sits on, with a strip that moves the window. */
export function AuthStage({ children }: { children: ReactNode }) {
  return (
    <div className="vt-auth-stage">
      <div className="vt-drag-strip" onMouseDown={startDrag} />
      <div className="vt-auth-column">{children}</div>
    </div>
  );
}

export function AppMark() {
  return <img className="vt-app-mark" src="/icon-32.png" alt="" width={32} height={32} />;
}

export interface CardButton {
  label: string;
  onClick?: () => void;
  href?: string;
  variant?: ButtonVariant;
}

export function Lines({ text }: { text: string }) {
  return (
    <>
      {text.split('\n').map((line, i) => (
        <span key={i} className="vt-line">
          {line}
        </span>
      ))}
    </>
  );
}

export function StatusCard(props: {
  title: string;
  body?: string;
  buttons?: CardButton[];
  footer?: ReactNode;
  spinner?: boolean;
  testId?: string;
  children?: ReactNode;
}) {
  return (
    <section className="vt-card" data-testid={props.testId}>
      <AppMark />
      <h1 className="vt-card-title">
        <Lines text={props.title} />
      </h1>
      {props.spinner ? <div className="vt-spinner" aria-hidden="true" /> : null}
      {props.body ? (
        <p className="vt-card-body">
          <Lines text={props.body} />
        </p>
      ) : null}
      {props.children}
      {props.buttons?.map((b) =>
        b.href ? (
          <Button key={b.label} variant={b.variant} asChild>
            <a href={b.href}>{b.label}</a>
          </Button>
        ) : (
          <Button key={b.label} variant={b.variant} onClick={b.onClick}>
            {b.label}
          </Button>
        ),
      )}
      {props.footer ? <div className="vt-card-footer">{props.footer}</div> : null}
    </section>
  );
}
