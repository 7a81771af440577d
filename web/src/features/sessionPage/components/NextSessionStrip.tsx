// The assistant's proposal for the next session with this client, below the summary.
import { useState } from 'react';
import { CalendarClock } from 'lucide-react';
import { Button } from '@/ui/Button';
import type { Strings } from '@/i18n';
import type { NextSessionProposal } from '../lib/assistantHooks';

interface Props {
  proposal: NextSessionProposal;
  locale: string;
  strings: Strings;
}

export function NextSessionStrip({ proposal, locale, strings }: Props) {
  const t = strings.sessionPage.nextSession;
  const [saving, setSaving] = useState(false);
  const [failed, setFailed] = useState(false);
  const at = new Date(proposal.startsAt);
  const date = Number.isNaN(at.getTime()) ? '' : new Intl.DateTimeFormat(locale, { weekday: 'short', day: 'numeric', month: 'long', hour: '2-digit', minute: '2-digit' }).format(at);
  if (proposal.kind === 'planned') {
    return (
      <div className="vt-next-session" data-testid="next-session" data-kind="planned">
        <CalendarClock size={16} aria-hidden />
        <span>{t.scheduled(date)}</span>
      </div>
    );
  }
  const book = async () => {
    setSaving(true);
    setFailed(false);
    const ok = await proposal.book().catch(() => false);
    setSaving(false);
    setFailed(!ok);
  };
  return (
    <div className="vt-next-session" data-testid="next-session" data-kind="proposal">
      <CalendarClock size={16} aria-hidden />
      <div className="vt-next-session-text">
        <strong>{strings.vaxo.waitTour.nextSession(proposal.clientName)}</strong>
        <span className="vt-muted">{t.weekly(date)}</span>
        {failed ? (
          <span className="vt-next-session-error" role="alert">
            {t.failed}
          </span>
        ) : null}
      </div>
      <Button size="small" disabled={saving} aria-busy={saving || undefined} onClick={() => void book()}>
        {t.schedule}
      </Button>
    </div>
  );
}
