// "Help Center": the guides and community links, and the bug or idea form with attachments.
import { useRef, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { track } from '@/analytics';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Tabs, TabsList, TabsTrigger } from '@/ui/Tabs';
import { openOutsideLink } from '@/features/schedule';
import { cloudFeedback, helpPath, sendFeedback, type FeedbackKind } from '../api/feedback';
import { ATTACHMENT_TYPES, addAttachments } from '../lib/attachments';
import { Card, Row, SectionHead } from './parts';

// Deployment settings: where the help site and the community live.
const HELP_SITE = process.env.NEXT_PUBLIC_VANTOR_HELP_URL ?? '';
const COMMUNITY = process.env.NEXT_PUBLIC_VANTOR_COMMUNITY_URL ?? '';

export function HelpCenterSection({ strings, locale, client, userId }: { strings: Strings; locale: string; client: SupabaseClient; userId: string }) {
  const S = strings.settingsPage.help;
  const [kind, setKind] = useState<FeedbackKind>('bug');
  const [message, setMessage] = useState('');
  const [files, setFiles] = useState<File[]>([]);
  const [status, setStatus] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const input = useRef<HTMLInputElement>(null);

  const choose = (chosen: FileList | null) => {
    const r = addAttachments(files, Array.from(chosen ?? []));
    setFiles(r.files);
    // Refused here, before any upload: too many, too large, or a type the form does not take.
    setStatus(r.tooLarge ? S.tooLarge : r.wrongType ? S.wrongType : r.tooMany ? S.tooMany : null);
    if (input.current) input.current.value = '';
  };

  const send = async () => {
    setSending(true);
    setStatus(null);
    const r = await sendFeedback(cloudFeedback(client), { userId, kind, message, locale, files, sentAtMs: Date.now() });
    setSending(false);
    if (r === 'upload_failed') return setStatus(S.uploadFailed);
    if (r !== 'sent') return setStatus(S.sendFailed);
    track('feedback_message_sent', { kind: kind === 'bug' ? 'problem' : 'idea', origin: 'help_center' });
    setMessage('');
    setFiles([]);
    showToast({ color: 'positive', message: kind === 'bug' ? S.sentBug : S.sentIdea });
  };

  return (
    <>
      <SectionHead title={S.title} description={S.description} />
      <Card>
        <Row label={S.title} body={S.guides}>
          <Button size="small" variant="outline" disabled={!HELP_SITE} onClick={() => void openOutsideLink(`${HELP_SITE.replace(/\/$/, '')}${helpPath(locale)}`)}>
            {S.open}
          </Button>
        </Row>
        <Row label={S.community} body={S.communityBody}>
          <Button size="small" variant="outline" disabled={!COMMUNITY} onClick={() => void openOutsideLink(COMMUNITY)}>
            {S.join}
          </Button>
        </Row>
      </Card>
      <Card title={S.contact} testId="settings-feedback">
        <Tabs
          value={kind}
          onValueChange={(v) => {
            setKind(v as FeedbackKind);
            setStatus(null);
          }}
        >
          <TabsList>
            <TabsTrigger value="bug">{S.tabProblem}</TabsTrigger>
            <TabsTrigger value="feature">{S.tabIdea}</TabsTrigger>
          </TabsList>
        </Tabs>
        <Row label={kind === 'bug' ? S.bugTitle : S.ideaTitle} body={kind === 'bug' ? S.bugBody : S.ideaBody} />
        <textarea className="vt-input" rows={4} value={message} aria-label={kind === 'bug' ? S.bugTitle : S.ideaTitle} placeholder={kind === 'bug' ? S.bugPlaceholder : S.ideaPlaceholder} onChange={(e) => setMessage(e.target.value)} data-testid="feedback-message" />
        <div className="vt-set-terms">
          {files.map((f, i) => (
            <button key={`${i}-${f.name}`} type="button" className="vt-chip" aria-label={S.removeFile(f.name)} onClick={() => setFiles((list) => list.filter((_, j) => j !== i))}>
              {f.name} ×
            </button>
          ))}
        </div>
        <input ref={input} type="file" multiple accept={ATTACHMENT_TYPES} hidden onChange={(e) => choose(e.target.files)} data-testid="feedback-files" />
        <div className="vt-set-row">
          <Button size="small" variant="outline" onClick={() => input.current?.click()}>
            {S.attach}
          </Button>
          {files.length === 0 ? <span className="vt-set-row-body">{S.attachHint}</span> : null}
          <Button size="small" disabled={sending || !message.trim()} onClick={() => void send()} data-testid="feedback-send">
            {sending ? S.sending : kind === 'bug' ? S.sendBug : S.sendIdea}
          </Button>
        </div>
        {status ? (
          <p className="vt-set-note" role="status" data-testid="feedback-status">
            {status}
          </p>
        ) : null}
      </Card>
    </>
  );
}
