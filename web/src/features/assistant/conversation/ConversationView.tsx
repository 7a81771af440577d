// The dialog's message list and input line over one conversation store.
import { useState, useSyncExternalStore, type ReactNode } from 'react';
import type { VaxoStrings } from '@/i18n/locales/en/vaxo';
import type { VaxoAssistantStrings } from '@/i18n/locales/en/vaxoAssistant';
import { Check } from 'lucide-react';
import type { ActionStore } from '../commands/actionStore';
import type { InterfaceLocale } from '../grammar/intents';
import { ActionCard } from './ActionCard';
import { Button } from '@/ui/Button';
import type { AnswerMessage, Citation } from './answer';
import { stepLines, type StepStrings } from './steps';
import { AnswerText } from './AnswerText';
import { NoteCheckCard } from './NoteCheckCard';
import type { ConversationStore, Message } from './store';

export interface ConversationViewProps {
  store: ConversationStore;
  strings: VaxoStrings['dialog'];
  openLink: (href: string) => void;
  openCitation: (citation: Citation, path: string | null) => void;
  /** The note check's texts; without them a check shows as plain answer text. */
  check?: VaxoStrings['check'];
  /** Cards the surface draws itself (a recap, for one). */
  renderOther?: (m: Message) => ReactNode;
  /** The command cards' life and texts; without them action cards are not drawn. */
  actions?: { store: ActionStore; strings: VaxoAssistantStrings['cards']; offline: string; failed?: string };
  /** The warning under a supervision answer's text. */
  supervision?: { note: string };
  /** The step texts of an answer in progress; without them it shows only "Writing the answer…". */
  steps?: { strings: StepStrings; locale: InterfaceLocale };
}

const INPUT_MAX = 1_000;

function errorText(s: VaxoStrings['dialog'], code: string | undefined): string {
  if (code === 'transcript_not_ready') return s.errorTranscript;
  if (code === 'no_sessions') return s.errorNoSessions;
  return s.errorGeneric;
}

function Answer({ m, p }: { m: AnswerMessage; p: ConversationViewProps }) {
  const s = p.strings;
  if (m.status === 'error') return <p role="alert">{errorText(s, m.errorCode)}</p>;
  if (m.recipe === 'check_support' && p.check) {
    const state = p.store.get();
    const stale = !!state.reflectNote && !!state.thread.noteHash && state.thread.noteHash !== state.reflectNote.hash;
    return <NoteCheckCard m={m} store={p.store} strings={p.check} stale={stale} />;
  }
  if (m.status === 'progress' && !m.answer) {
    if (!p.steps || !m.steps.length) return <p className="vx-writing">{s.writing}</p>;
    return (
      <ol className="vx-steps">
        {stepLines(m.steps, p.steps.strings, p.steps.locale).map((line, i) => (
          // Steps only ever append, so a position names its step.
          <li key={i} className="vx-step" data-running={line.running || undefined}>
            {line.running ? <span className="vt-spinner vx-step-mark" aria-hidden /> : <Check className="vx-step-mark" size={14} aria-hidden />}
            <span>{line.text}</span>
          </li>
        ))}
      </ol>
    );
  }
  return (
    <>
      <AnswerText
        text={m.answer}
        streaming={m.status === 'stream' || m.status === 'progress'}
        free={m.free}
        citations={m.citations}
        doubted={m.doubted}
        strings={{ hypothesis: s.hypothesis, hypothesisHint: s.hypothesisHint, doubted: s.doubted, doubtedHint: s.doubtedHint, source: s.source, more: s.more, less: s.less }}
        openLink={p.openLink}
        openCitation={p.openCitation}
      />
      {m.supervision && p.supervision && <p className="vx-answer-note">{p.supervision.note}</p>}
      {m.status === 'stopped' && <span className="vt-tag">{s.stopped}</span>}
    </>
  );
}

function MessageCard({ m, p }: { m: Message; p: ConversationViewProps }) {
  if (m.role === 'user') return <div className="vx-msg vx-msg-user">{m.text}</div>;
  if (m.role === 'vaxo') {
    return (
      <div className="vx-msg vx-msg-vaxo" aria-busy={m.status === 'progress' || m.status === 'stream'}>
        <Answer m={m} p={p} />
      </div>
    );
  }
  if (m.role === 'note' && m.note === 'pick_client') return <div className="vx-msg vx-msg-note">{p.strings.pickClient}</div>;
  if (m.role === 'note' && m.note === 'undone' && p.actions) return <div className="vx-msg vx-msg-note">{p.actions.strings.undone}</div>;
  if (m.role === 'note' && m.note === 'offline' && p.actions) return <div className="vx-msg vx-msg-note">{p.actions.offline}</div>;
  if (m.role === 'note' && m.note === 'failed' && p.actions?.failed) return <div className="vx-msg vx-msg-note">{p.actions.failed}</div>;
  if (m.role === 'action') {
    if (!p.actions) return null;
    return <ActionCard m={m} actions={p.actions.store} strings={p.actions.strings} send={(text) => void p.store.send(text, 'suggestion')} fill={(text) => p.store.setDraft(text)} />;
  }
  return p.renderOther ? <>{p.renderOther(m)}</> : null;
}

export function useConversation(store: ConversationStore) {
  return useSyncExternalStore(
    (cb) => store.subscribe(cb),
    () => store.get(),
    () => store.get(),
  );
}

/** The thread's messages alone, for surfaces that keep their input elsewhere. */
export function MessageList(p: ConversationViewProps) {
  const state = useConversation(p.store);
  return (
    <div className="vx-messages" role="log">
      {state.thread.messages.map((m) => (
        <MessageCard key={m.id} m={m} p={p} />
      ))}
    </div>
  );
}

export function ConversationView(p: ConversationViewProps) {
  useConversation(p.store);
  const [draft, setDraft] = useState('');
  const busy = p.store.busy();
  const send = () => {
    if (!draft.trim() || busy) return;
    void p.store.send(draft, 'typed');
    setDraft('');
  };
  return (
    <div className="vx-conversation">
      <MessageList {...p} />
      <div className="vx-input">
        <textarea
          aria-label={p.strings.inputLabel}
          rows={1}
          maxLength={INPUT_MAX}
          value={draft}
          onChange={(e) => setDraft(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && !e.shiftKey) {
              e.preventDefault();
              send();
            }
          }}
        />
        {busy ? (
          <Button onClick={() => p.store.stop()}>{p.strings.stop}</Button>
        ) : (
          <Button disabled={!draft.trim()} onClick={send}>
            {p.strings.send}
          </Button>
        )}
      </div>
    </div>
  );
}
