import { describe, expect, it } from 'vitest';
import { renderGeneratedHtml, sanitizeShareHtml, shareHtmlToText } from '@/lib/shareText';

describe('share text sanitising', () => {
  it.each([
    ['<img src=x onerror="alert(1)">hi', 'hi'],
    ['<script>alert(1)</script><p>ok</p>', '<p>ok</p>'],
    ['<a href="javascript:alert(1)">link</a>', 'link'],
    ['<p style="color:red" class="x" onclick="x()">text</p>', '<p>text</p>'],
    ['<span><b>bold</b></span><h1>head</h1>', '<b>bold</b>head'],
    ['<ul><li data-x="1">one</li></ul><br/>', '<ul><li>one</li></ul><br>'],
    ['<iframe src="https://e.example"></iframe><div>d</div>', '<div>d</div>'],
  ])('%s -> %s', (input, out) => {
    expect(sanitizeShareHtml(input)).toBe(out);
  });

  it('nothing that runs survives in the document', () => {
    const host = document.createElement('div');
    host.innerHTML = sanitizeShareHtml('<img src=x onerror="window.__hit=1"><a href="javascript:window.__hit=2">x</a>');
    expect(host.querySelector('[onerror],[href],img,a')).toBeNull();
  });
});

describe('generated text', () => {
  it('renders escaped paragraphs, bold titles and lists', () => {
    const html = renderGeneratedHtml({
      intro: ['Hi <there> & **you**', '  '],
      sections: [
        { title: 'Plan', body: ['line'], bullets: ['one', 'two'], ordered: true },
        { title: ' ', body: [], bullets: ['x'], ordered: false },
      ],
    });
    expect(html).toBe('<p>Hi &lt;there&gt; &amp; <strong>you</strong></p><p><strong>Plan</strong></p><p>line</p><ol><li>one</li><li>two</li></ol><ul><li>x</li></ul>');
  });

  it('copies as plain text with bullets on their own lines', () => {
    expect(shareHtmlToText('<p>Intro</p><ul><li>one</li><li>two</li></ul><p>a<br>b</p>')).toBe('Intro\n• one\n• two\n\na\nb');
    expect(shareHtmlToText('<p></p><p> </p>')).toBe('');
  });
});
