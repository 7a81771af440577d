import { describe, expect, it, vi } from 'vitest';
import { fireEvent, render, within } from '@testing-library/react';
import { AnswerText, type AnswerTextStrings } from '@/features/assistant/conversation/AnswerText';
import { answerBlocks, budgetBlocks, citationPath, dropSeeWords } from '@/features/assistant/conversation/answerTokens';
import type { Citation } from '@/features/assistant/conversation/answer';

const STRINGS: AnswerTextStrings = {
  hypothesis: 'hypothesis',
  hypothesisHint: 'An interpretation, not something said in the session.',
  doubted: 'differs from the quote',
  doubtedHint: 'The quote says otherwise. Check before relying on it.',
  source: (n) => `Source ${n}`,
  more: (n) => `${n} more`,
  less: 'Show less',
};

/** The rendered tree as tag(children) with text as it shows; anchors carry their href. */
function shape(node: Node): string {
  if (node.nodeType === Node.TEXT_NODE) return node.textContent ?? '';
  const el = node as Element;
  const tag = el.tagName.toLowerCase();
  const inner = [...el.childNodes].map(shape).join('');
  if (tag === 'button' && el.closest('sup')) return inner;
  if (tag === 'a') return `a[${el.getAttribute('href')}](${inner})`;
  if (tag === 'ol' && el.getAttribute('start')) return `ol@${el.getAttribute('start')}(${inner})`;
  if (tag === 'span' && el.classList.contains('vx-tag')) return `{${inner}}`;
  if (tag === 'span' && el.classList.contains('vx-hyp')) return `hyp(${inner})`;
  return `${tag}(${inner})`;
}

const CITES: Citation[] = [
  { turnId: 't12', segmentIds: ['seg-9'], start: 4, sessionId: 'sess-1' },
  { turnId: 'S2:t14', segmentIds: ['seg 1/2'], start: null, sessionId: 'sess-2' },
  { turnId: 't3', segmentIds: [], start: null, sessionId: '../../admin' },
];

function draw(text: string, opts: { streaming?: boolean; free?: boolean; doubted?: string[] } = {}) {
  const openLink = vi.fn();
  const openCitation = vi.fn();
  const { container } = render(
    <AnswerText text={text} citations={CITES} strings={STRINGS} openLink={openLink} openCitation={openCitation} {...opts} />,
  );
  return { out: [...container.firstElementChild!.childNodes].map(shape).join(''), openLink, openCitation, container };
}

describe('answer text', () => {
  it.each([
    ['plain paragraph', 'Hello.', {}, 'p(Hello.)'],
    ['markup stays text', '<img src=x onerror=alert(1)><b>hi</b>', {}, 'p(<img src=x onerror=alert(1)><b>hi</b>)'],
    ['javascript: link is inert text', '[click](javascript:alert(1))', {}, 'p(click))'],
    ['data: link is inert text', '[x](data:text/html,hi)', {}, 'p(x)'],
    ['https link', 'See [the site](https://example.org/a).', {}, 'p(See a[https://example.org/a](the site).)'],
    ['mailto link', 'Write to mailto:me@example.org.', {}, 'p(Write to a[mailto:me@example.org](mailto:me@example.org).)'],
    ['bold', 'A **strong** word', {}, 'p(A strong(strong) word)'],
    ['citations numbered by first appearance', 'One [S2:t14]. Two [t12]. Again [S2:t14].', {}, 'p(Onesup(1). Twosup(2). Againsup(1).)'],
    ['see-word and its brackets go', 'She slept badly (см. [t12]).', {}, 'p(She slept badlysup(1).)'],
    ['see-word with a dot, after a comma', 'It was hard, cf. [t12] later.', {}, 'p(It was hardsup(1) later.)'],
    ['a half-written mark is hidden while streaming', 'Sleep came up [S2:t1', { streaming: true }, 'p(Sleep came up)'],
    ['a finished text keeps an unknown bracket', 'Sleep came up [S2:t1', {}, 'p(Sleep came up [S2:t1)'],
    ['hypothesis marks the sentence before it', 'She came late. Maybe she avoids it [hyp]. Next.', {}, 'p(She came late. hyp(Maybe she avoids it{hypothesis}). Next.)'],
    ['no hypothesis after a colon', 'Options: [hyp] none', {}, 'p(Options:  none)'],
    ['bullets and numbered lists', '- a\n* b\n\n3. c\n   more\n4) d', {}, 'ul(li(a)li(b))ol@3(li(c\nmore)li(d))'],
    ['quotes highlighted in free answers', 'She said «no».', { free: true }, 'p(She said mark(«no»).)'],
    ['quotes plain otherwise', 'She said «no».', {}, 'p(She said «no».)'],
    ['doubted citation is tagged', 'Fact [t12].', { doubted: ['t12'] }, 'p(Factsup(1{differs from the quote}).)'],
  ])('%s', (_name, text, opts, expected) => {
    expect(draw(text, opts).out).toBe(expected);
  });

  it('opens links only through the opener, and citations with encoded or refused paths', () => {
    const { openLink, openCitation, container } = draw('Go to https://example.org now [t12] [S2:t14] [t3]');
    fireEvent.click(container.querySelector('a')!);
    expect(openLink).toHaveBeenCalledWith('https://example.org/');
    for (const n of [1, 2, 3]) fireEvent.click(within(container).getByRole('button', { name: `Source ${n}` }));
    expect(openCitation.mock.calls.map((c) => c[1])).toEqual([
      '/sessions/sess-1?tab=transcript&turn=seg-9',
      '/sessions/sess-2?tab=transcript&turn=seg%201%2F2',
      null,
    ]);
  });

  it.each([
    [9, 5, '4 more'],
    [6, 6, null],
    [5, 5, null],
  ])('a list of %i items shows %i', (n, shown, toggle) => {
    const text = Array.from({ length: n }, (_, i) => `- item ${i + 1}`).join('\n');
    const { container } = draw(text);
    expect(container.querySelectorAll('li')).toHaveLength(shown);
    const more = container.querySelector('.vx-more');
    expect(more?.textContent ?? null).toBe(toggle);
    if (more) {
      fireEvent.click(more);
      expect(container.querySelectorAll('li')).toHaveLength(n);
      expect(container.querySelector('.vx-more')!.textContent).toBe('Show less');
    }
  });

  it('hides the blocks after a cut list and counts them', () => {
    const blocks = answerBlocks('Intro\n- a\n- b\n- c\n- d\n- e\n- f\nOutro');
    const { blocks: shown, hidden } = budgetBlocks(blocks, false);
    expect(shown.map((b) => (b.kind === 'p' ? 'p' : b.items.length))).toEqual(['p', 4]);
    expect(hidden).toBe(3);
  });

  it.each([
    ['(см. [t12])', '[t12]'],
    ['(see. [t1] [t2])', '[t1] [t2]'],
    ['(see. [t1] [t2] and so on)', '[t1] [t2] and so on)'],
    ['; vgl. [S1.n2]', '[S1.n2]'],
    ['seek [t1]', 'seek [t1]'],
  ])('see-words: %j → %j', (raw, out) => {
    expect(dropSeeWords(raw)).toBe(out);
  });

  it.each([
    ['abc', 'seg', '/sessions/abc?tab=transcript&turn=seg'],
    ['a/b', 'seg', null],
    ['', 'seg', null],
    ['ok', '"><x', '/sessions/ok?tab=transcript&turn=%22%3E%3Cx'],
  ])('citation path for %j, %j', (session, segment, path) => {
    expect(citationPath(session, segment)).toBe(path);
  });
});
