// "Data & Privacy": four plain facts about session data and a footnote.
import type { Strings } from '@/i18n';
import { Card, SectionHead } from './parts';

export function DataPrivacySection({ strings }: { strings: Strings }) {
  const S = strings.settingsPage.privacy;
  return (
    <>
      <SectionHead title={S.title} description={S.description} />
      <Card title={S.heading} testId="settings-privacy">
        <ul className="vt-set-list">
          {S.facts.map(([title, body]) => (
            <li key={title}>
              <span className="vt-set-row-label">{title}</span>
              <span className="vt-set-row-body">{body}</span>
            </li>
          ))}
        </ul>
      </Card>
      <p className="vt-set-note">{S.footnote}</p>
    </>
  );
}
