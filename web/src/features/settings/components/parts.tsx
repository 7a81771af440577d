// Small pieces the settings sections share: the section head, a card and a labelled switch row.
import type { ReactNode } from 'react';
import { Switch } from '@/ui/Switch';

export function SectionHead({ title, description }: { title: string; description?: string }) {
  return (
    <header>
      <h1 className="vt-set-title">{title}</h1>
      {description ? <p className="vt-set-sub">{description}</p> : null}
    </header>
  );
}

export function Card({ title, children, testId }: { title?: string; children: ReactNode; testId?: string }) {
  return (
    <section className="vt-set-card" data-testid={testId}>
      {title ? <h2>{title}</h2> : null}
      {children}
    </section>
  );
}

export function Row({ label, body, children, testId }: { label: string; body?: ReactNode; children?: ReactNode; testId?: string }) {
  return (
    <div className="vt-set-row" data-testid={testId}>
      <div className="vt-set-row-text">
        <span className="vt-set-row-label">{label}</span>
        {body ? <span className="vt-set-row-body">{body}</span> : null}
      </div>
      {children}
    </div>
  );
}

export function SwitchRow(props: { label: string; body?: string; checked: boolean; disabled?: boolean; onChange: (on: boolean) => void; testId?: string }) {
  return (
    <Row label={props.label} body={props.body} testId={props.testId}>
      <Switch aria-label={props.label} checked={props.checked} disabled={props.disabled} onCheckedChange={props.onChange} />
    </Row>
  );
}
