import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { getStrings } from '@/i18n';
import { DesignTab } from '@/features/website';
import { normaliseTheme, type SiteTheme } from '@/features/website/lib/document';

const strings = getStrings('en');
const T = strings.site.design;

function Harness({ initial, photoUrl = null, seen }: { initial: SiteTheme; photoUrl?: string | null; seen: SiteTheme[] }) {
  const [theme, setTheme] = useState(initial);
  return (
    <DesignTab
      strings={strings}
      theme={theme}
      photoUrl={photoUrl}
      photoHue="teal"
      fontsOrigin={null}
      random={() => 0}
      onChange={(t) => {
        seen.push(t);
        setTheme(t);
      }}
    />
  );
}

afterEach(cleanup);

describe('DesignTab', () => {
  it('changes hue, count and character, and goes back step by step', () => {
    const seen: SiteTheme[] = [];
    render(<Harness initial={normaliseTheme({ palette: 'paper-neutral-1' })} seen={seen} />);
    expect(screen.queryByRole('button', { name: T.fromPhoto })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Teal' }));
    fireEvent.click(screen.getByRole('tab', { name: '3' }));
    fireEvent.click(screen.getByRole('button', { name: /Night/ }));
    expect(seen.map((t) => [t.palette, t.mode])).toEqual([
      ['paper-teal-1', 'light'],
      ['paper-teal-3', 'light'],
      ['night-teal-3', 'dark'],
    ]);
    fireEvent.click(screen.getByRole('button', { name: new RegExp(T.back) }));
    fireEvent.click(screen.getByRole('button', { name: new RegExp(T.back) }));
    expect(seen.slice(-2).map((t) => t.palette)).toEqual(['paper-teal-3', 'paper-teal-1']);
  });

  it('offers the photo swatch with a photo and follows the detected hue', () => {
    const seen: SiteTheme[] = [];
    render(<Harness initial={normaliseTheme({ palette: 'pastel-red-2' })} photoUrl="blob:photo" seen={seen} />);
    fireEvent.click(screen.getByRole('button', { name: T.fromPhoto }));
    expect(seen.at(-1)?.palette).toBe('photo-pastel-teal-2');
  });

  it('picks a different random style and font, and keeps the colours', () => {
    const seen: SiteTheme[] = [];
    render(<Harness initial={normaliseTheme({ palette: 'paper-red-1', style: { font: 'modern', shape: 'round' } })} seen={seen} />);
    fireEvent.click(screen.getByRole('button', { name: new RegExp(T.randomStyle) }));
    fireEvent.click(screen.getByRole('button', { name: T.fonts.hand }));
    expect(seen.map((t) => [t.palette, t.style])).toEqual([
      ['paper-red-1', { font: 'modern', shape: 'soft' }],
      ['paper-red-1', { font: 'hand', shape: 'soft' }],
    ]);
  });
});
