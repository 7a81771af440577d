// An answer's text as React nodes: paragraphs and lists, numbered citations, hypotheses, links that
// open through the given opener. Every piece of the text ends up in a text node.
import { useMemo, useState, type ReactNode } from 'react';
import type { Citation } from './answer';
import { answerBlocks, budgetBlocks, citationNumbers, citationPath, type Block, type Inline } from './answerTokens';

export interface AnswerTextStrings {
  hypothesis: string;
  hypothesisHint: string;
  doubted: string;
  doubtedHint: string;
  source: (n: number) => string;
  more: (n: number) => string;
  less: string;
}

export interface AnswerTextProps {
  text: string;
  streaming?: boolean;
  free?: boolean;
  citations: Citation[];
  doubted?: string[];
  strings: AnswerTextStrings;
  /** Opens an http, https or mailto address through the program's opener. */
  openLink: (href: string) => void;
  /** Opens a cited turn; the path is null when the citation names no valid session. */
  openCitation: (citation: Citation, path: string | null) => void;
}

interface Ctx {
  numbers: Map<string, number>;
  byRef: Map<string, Citation>;
  doubted: Set<string>;
  p: AnswerTextProps;
}

function inlines(xs: Inline[], ctx: Ctx, key: string): ReactNode[] {
  return xs.map((x, i) => {
    const k = `${key}.${i}`;
    switch (x.t) {
      case 'text':
        return x.text;
      case 'bold':
        return <strong key={k}>{inlines(x.children, ctx, k)}</strong>;
      case 'quote':
        return (
          <mark key={k} className="vx-quote">
            {inlines(x.children, ctx, k)}
          </mark>
        );
      case 'link':
        return (
          <a
            key={k}
            href={x.href}
            rel="noopener noreferrer"
            onClick={(e) => {
              e.preventDefault();
              ctx.p.openLink(x.href);
            }}
          >
            {x.text}
          </a>
        );
      case 'hyp':
        return (
          <span key={k} className="vx-hyp" title={ctx.p.strings.hypothesisHint}>
            {inlines(x.children, ctx, k)}
            <span className="vx-tag">{ctx.p.strings.hypothesis}</span>
          </span>
        );
      case 'cite': {
        const n = ctx.numbers.get(x.ref) ?? 0;
        const c = ctx.byRef.get(x.ref);
        const doubted = ctx.doubted.has(x.ref);
        return (
          <sup key={k} className="vx-cite">
            <button
              type="button"
              aria-label={ctx.p.strings.source(n)}
              disabled={!c}
              onClick={() => c && ctx.p.openCitation(c, citationPath(c.sessionId, c.segmentIds[0]))}
            >
              {n}
            </button>
            {doubted && (
              <span className="vx-tag vx-tag-warn" title={ctx.p.strings.doubtedHint}>
                {ctx.p.strings.doubted}
              </span>
            )}
          </sup>
        );
      }
    }
  });
}

function block(b: Block, ctx: Ctx, key: string): ReactNode {
  if (b.kind === 'p') return <p key={key}>{inlines(b.inlines, ctx, key)}</p>;
  const items = b.items.map((it, i) => <li key={`${key}.${i}`}>{inlines(it, ctx, `${key}.${i}`)}</li>);
  return b.kind === 'ul' ? (
    <ul key={key}>{items}</ul>
  ) : (
    <ol key={key} start={b.start > 1 ? b.start : undefined}>
      {items}
    </ol>
  );
}

export function AnswerText(p: AnswerTextProps) {
  const [expanded, setExpanded] = useState(false);
  const all = useMemo(() => answerBlocks(p.text, { streaming: p.streaming, free: p.free }), [p.text, p.streaming, p.free]);
  const { blocks, hidden } = p.free ? { blocks: all, hidden: 0 } : budgetBlocks(all, expanded);
  const ctx: Ctx = {
    numbers: citationNumbers(all),
    byRef: new Map(p.citations.map((c) => [c.turnId, c])),
    doubted: new Set(p.doubted ?? []),
    p,
  };
  return (
    <div className="vx-answer-text">
      {blocks.map((b, i) => block(b, ctx, `b${i}`))}
      {hidden > 0 && (
        <button type="button" className="vx-more" onClick={() => setExpanded((e) => !e)}>
          {expanded ? p.strings.less : p.strings.more(hidden)}
        </button>
      )}
    </div>
  );
}
