// The recap and supervision texts as HTML: rendered from the server's parts, kept to a few plain
// elements without attributes, and turned back into plain text for the clipboard.
import DOMPurify from 'dompurify';

export const ALLOWED_TAGS = ['p', 'br', 'strong', 'b', 'em', 'i', 'ul', 'ol', 'li', 'div'];

export function sanitizeShareHtml(html: string): string {
  return DOMPurify.sanitize(html, { ALLOWED_TAGS, ALLOWED_ATTR: [], KEEP_CONTENT: true, ALLOW_DATA_ATTR: false });
}

export interface GeneratedSection {
  title?: string | null;
  body?: readonly string[] | null;
  bullets?: readonly string[] | null;
  ordered?: boolean | null;
}
export interface GeneratedText {
  intro: readonly string[];
  sections: readonly GeneratedSection[];
}

const escape = (s: string) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const inline = (s: string) => escape(s).replace(/\*\*(.+?)\*\*/g, '<strong>$1</strong>');

export function renderGeneratedHtml(text: GeneratedText): string {
  const out: string[] = [];
  for (const p of text.intro) if (p.trim()) out.push(`<p>${inline(p)}</p>`);
  for (const s of text.sections) {
    if (s.title?.trim()) out.push(`<p><strong>${inline(s.title)}</strong></p>`);
    for (const line of s.body ?? []) if (line.trim()) out.push(`<p>${inline(line)}</p>`);
    const bullets = (s.bullets ?? []).filter((b) => b.trim());
    if (bullets.length) {
      const tag = s.ordered ? 'ol' : 'ul';
      out.push(`<${tag}>${bullets.map((b) => `<li>${inline(b)}</li>`).join('')}</${tag}>`);
    }
  }
  return out.join('');
}

const BREAK_AFTER = new Set(['P', 'DIV', 'LI', 'UL', 'OL']);

/** Plain text of sanitised HTML: list items as "• " lines, blocks on their own lines. */
export function shareHtmlToText(html: string): string {
  const root = document.createElement('div');
  root.innerHTML = sanitizeShareHtml(html);
  let out = '';
  const walk = (n: Node) => {
    if (n.nodeType === Node.TEXT_NODE) {
      out += n.textContent ?? '';
      return;
    }
    if (!(n instanceof Element)) return;
    if (n.tagName === 'BR') {
      out += '\n';
      return;
    }
    if (n.tagName === 'LI') out += '• ';
    n.childNodes.forEach(walk);
    if (BREAK_AFTER.has(n.tagName)) out += '\n';
  };
  root.childNodes.forEach(walk);
  return out.replace(/\n{3,}/g, '\n\n').trim();
}

/** Copies the text as rich text and plain text (plain only where the clipboard takes no items). */
export async function copyRich(html: string, text: string): Promise<void> {
  const clip = navigator.clipboard;
  if (!clip) throw new Error('no_clipboard');
  if (typeof ClipboardItem !== 'undefined' && typeof clip.write === 'function') {
    await clip.write([new ClipboardItem({ 'text/plain': new Blob([text], { type: 'text/plain' }), 'text/html': new Blob([html], { type: 'text/html' }) })]);
    return;
  }
  await clip.writeText(text);
}
