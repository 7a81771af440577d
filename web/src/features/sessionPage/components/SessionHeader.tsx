import type { ReactNode } from 'react';
import { Check, ChevronDown, MoreHorizontal, Send } from 'lucide-react';
import { Button } from '@/ui/Button';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuSeparator, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { Tooltip, TooltipContent, TooltipTrigger } from '@/ui/Tooltip';
import type { Strings } from '@/i18n';
import { parseDay } from '../lib/sessionExport';

interface Props {
  title: string;
  clientName: string;
  sessionDate: string | null;
  status: string | null;
  busy: boolean;
  uploadPercent: number | null;
  locale: string;
  strings: Strings;
  methods: { id: string; label: string }[];
  activeMethodId: string | null;
  hasPoints: boolean;
  onPickMethod: (id: string) => void;
  onCopySummary: () => void;
  onExport: (format: 'pdf' | 'markdown') => void;
  onDelete: () => void;
  onRecap: () => void;
  /** Shown with the client feedback flag for a real client; sentAt is when the link was last copied. */
  feedback: { sentAt: string | null } | null;
  onFeedback: () => void;
  player: ReactNode;
}

const COLOR: Record<string, string> = { failed: 'critical', failed_terminal: 'critical', ready: 'positive', ready_for_transcription: 'primary', transcribing: 'primary' };

/** While the analysis runs, the summary's actions say why they wait. */
function Waiting({ busy, label, children }: { busy: boolean; label: string; children: ReactNode }) {
  if (!busy) return <>{children}</>;
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <span tabIndex={0}>{children}</span>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}

export function SessionHeader(p: Props) {
  const t = p.strings.sessionPage;
  const h = t.header;
  const status = p.status ?? '';
  const badge =
    status && status !== 'ready' && !p.busy
      ? status === 'uploading' && p.uploadPercent !== null
        ? h.uploadingProgress(p.uploadPercent)
        : (t.statusLabels[status] ?? status)
      : status === 'uploading' && p.uploadPercent !== null
        ? h.uploadingProgress(p.uploadPercent)
        : null;
  const date = p.sessionDate ? new Intl.DateTimeFormat(p.locale, { day: 'numeric', month: 'long', year: 'numeric' }).format(parseDay(p.sessionDate.slice(0, 10))) : null;
  const sentAt = p.feedback?.sentAt ? new Date(p.feedback.sentAt) : null;
  const sentDay = sentAt && !Number.isNaN(sentAt.getTime()) ? new Intl.DateTimeFormat(p.locale, { day: 'numeric', month: 'long' }).format(sentAt) : null;
  const active = p.methods.find((m) => m.id === p.activeMethodId);
  return (
    <header className="vt-session-header">
      <div className="vt-session-title-row">
        <div>
          <p className="vt-session-chain">
            {p.clientName}
            {date ? ` · ${date}` : ''}
          </p>
          <h1 className="vt-session-title" data-testid="session-title">
            {p.title}
          </h1>
        </div>
        {badge ? (
          <span className="vt-status-badge" data-color={COLOR[status] ?? 'neutral'} data-testid="status-badge">
            {badge}
          </span>
        ) : null}
      </div>
      <div className="vt-session-actions">
        {p.methods.length ? (
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button variant="outline" size="small" disabled={p.busy} aria-label={`${h.method}: ${active?.label ?? t.summary.summaryLabel}`}>
                {active?.label ?? t.summary.summaryLabel} <ChevronDown size={14} aria-hidden />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent>
              {p.methods.map((m) => (
                <DropdownMenuItem key={m.id} onSelect={() => p.onPickMethod(m.id)} aria-current={m.id === p.activeMethodId || undefined}>
                  {m.id === p.activeMethodId ? <Check size={14} aria-hidden /> : <span className="vt-menu-check-space" />} {m.label}
                </DropdownMenuItem>
              ))}
            </DropdownMenuContent>
          </DropdownMenu>
        ) : null}
        <Waiting busy={p.busy} label={h.availableWhenReady}>
          <Button variant="outline" size="small" disabled={p.busy} onClick={p.onRecap} data-testid="client-recap">
            <Send size={14} aria-hidden /> {h.clientRecap}
          </Button>
        </Waiting>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="ghost" size="small" aria-label={h.moreActions} data-testid="more-actions">
              <MoreHorizontal size={16} aria-hidden />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            <DropdownMenuItem disabled={p.busy || !p.hasPoints} onSelect={p.onCopySummary}>
              {h.copySummary}
            </DropdownMenuItem>
            <DropdownMenuItem disabled={p.busy || !p.hasPoints} onSelect={() => p.onExport('pdf')}>
              {h.exportPdf}
            </DropdownMenuItem>
            <DropdownMenuItem disabled={p.busy || !p.hasPoints} onSelect={() => p.onExport('markdown')} data-testid="export-markdown">
              {h.exportMarkdown}
            </DropdownMenuItem>
            {p.feedback ? (
              <DropdownMenuItem onSelect={p.onFeedback} data-testid="feedback-link">
                {h.feedbackLink}
                {sentDay ? <span className="vt-muted vt-menu-hint">{h.feedbackSent(sentDay)}</span> : null}
              </DropdownMenuItem>
            ) : null}
            <DropdownMenuSeparator />
            <DropdownMenuItem className="vt-menu-danger" onSelect={p.onDelete}>
              {h.deleteSession}
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      </div>
      {p.player}
    </header>
  );
}
