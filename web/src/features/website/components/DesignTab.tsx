// The Design tab: the colour card (hue, accent count, character, random pick, undo) and the style
// card (font, corner shape, random pick, undo). Changes go to `onChange`; the editor saves them.
import { Undo2, Shuffle } from 'lucide-react';
import { useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { SegmentedControl } from '@/ui/SegmentedControl';
import { type Random, type StylePick, offersPhotoSwatch, pickOf, pushUndo, randomPalette, randomStyle, styleOf, withPalette } from '../lib/design';
import type { SiteTheme } from '../lib/document';
import { FONTS, FONT_SAMPLE, SHAPES, fontStylesheetUrl } from '../lib/fonts';
import { CHARACTERS, COUNTS, HUES, type AccentCount, type Hue, type Palette, paletteId, paletteRow, swatchColor } from '../lib/palettes';

export interface DesignTabProps {
  strings: Strings;
  theme: SiteTheme;
  /** The therapist's photo, when there is one. */
  photoUrl: string | null;
  /** The photo's detected hue; null until known. */
  photoHue: Hue | null;
  onChange: (theme: SiteTheme) => void;
  /** Origin of the font stylesheet; null draws the samples with fallback fonts. */
  fontsOrigin: string | null;
  random?: Random;
}

export function DesignTab({ strings, theme, photoUrl, photoHue, onChange, fontsOrigin, random = Math.random }: DesignTabProps) {
  const T = strings.site.design;
  const [colorUndo, setColorUndo] = useState<SiteTheme[]>([]);
  const [styleUndo, setStyleUndo] = useState<StylePick[]>([]);
  const pick = pickOf(theme);
  const style = styleOf(theme);

  const changeColors = (p: Palette) => {
    const next = withPalette(theme, p);
    if (next.palette === theme.palette) return;
    setColorUndo((list) => pushUndo(list, theme));
    onChange(next);
  };
  const changeStyle = (s: StylePick) => {
    if (s.font === style.font && s.shape === style.shape) return;
    setStyleUndo((list) => pushUndo(list, style));
    onChange({ ...theme, style: s });
  };
  const undoColors = () => {
    const [previous, ...rest] = colorUndo;
    if (!previous) return;
    setColorUndo(rest);
    onChange({ ...theme, palette: previous.palette, mode: previous.mode });
  };
  const undoStyle = () => {
    const [previous, ...rest] = styleUndo;
    if (!previous) return;
    setStyleUndo(rest);
    onChange({ ...theme, style: previous });
  };
  const fromPhoto = () => {
    const hue = photoHue ?? pick.hue;
    changeColors({ ...pick, hue, fromPhoto: true });
  };

  return (
    <div className="vt-site-design" data-testid="site-design">
      {fontsOrigin !== null && <link rel="stylesheet" href={fontStylesheetUrl(fontsOrigin)} />}
      <section className="vt-site-card" aria-label={T.colorsTitle}>
        <h2 className="vt-site-card-title">{T.colorsTitle}</h2>
        <div className="vt-site-label">{T.hue}</div>
        <div className="vt-site-swatches" role="group" aria-label={T.hue}>
          {offersPhotoSwatch(photoUrl !== null, pick) && (
            <button
              type="button"
              className="vt-site-swatch vt-site-swatch-photo"
              aria-label={T.fromPhoto}
              aria-pressed={pick.fromPhoto}
              onClick={fromPhoto}
              style={photoUrl ? { backgroundImage: `url(${JSON.stringify(photoUrl)})` } : undefined}
            >
              {photoHue && <span className="vt-site-swatch-dot" style={{ background: swatchColor(paletteId({ ...pick, hue: photoHue, fromPhoto: false })) }} />}
            </button>
          )}
          {HUES.map((hue) => (
            <button
              key={hue}
              type="button"
              className="vt-site-swatch"
              aria-label={T.hues[hue]}
              title={T.hues[hue]}
              aria-pressed={!pick.fromPhoto && pick.hue === hue}
              style={{ background: swatchColor(paletteId({ ...pick, hue, fromPhoto: false })) }}
              onClick={() => changeColors({ ...pick, hue, fromPhoto: false })}
            />
          ))}
        </div>
        <div className="vt-site-label">{T.count}</div>
        <SegmentedControl<string>
          label={T.count}
          value={String(pick.count)}
          options={COUNTS.map((c) => ({ value: String(c), label: String(c) }))}
          onChange={(v) => changeColors({ ...pick, count: Number(v) as AccentCount })}
        />
        <div className="vt-site-label">{T.character}</div>
        <div className="vt-site-characters" role="group" aria-label={T.character}>
          {CHARACTERS.map((character) => {
            const row = paletteRow(paletteId({ ...pick, character, fromPhoto: false }));
            return (
              <button
                key={character}
                type="button"
                className="vt-site-character"
                aria-pressed={pick.character === character}
                onClick={() => changeColors({ ...pick, character })}
                style={row ? { background: row.background, color: row.heading } : undefined}
              >
                <span className="vt-site-character-name">{T.characters[character]}</span>
                {row && (
                  <span className="vt-site-character-accents" aria-hidden>
                    {[row.accent, row.accent2, row.accent3].filter(Boolean).map((c, i) => (
                      <span key={i} style={{ background: c }} />
                    ))}
                  </span>
                )}
              </button>
            );
          })}
        </div>
        <Actions randomLabel={T.randomColors} backLabel={T.back} canUndo={colorUndo.length > 0} onRandom={() => changeColors(randomPalette(pick, random))} onBack={undoColors} />
      </section>
      <section className="vt-site-card" aria-label={T.styleTitle}>
        <h2 className="vt-site-card-title">{T.styleTitle}</h2>
        <div className="vt-site-label">{T.font}</div>
        <div className="vt-site-fonts" role="group" aria-label={T.font}>
          {FONTS.map((f) => (
            <button
              key={f.id}
              type="button"
              className="vt-site-font"
              aria-label={T.fonts[f.id as keyof typeof T.fonts]}
              title={T.fonts[f.id as keyof typeof T.fonts]}
              aria-pressed={style.font === f.id}
              onClick={() => changeStyle({ ...style, font: f.id })}
              style={{ fontFamily: f.family ? `"${f.family}", serif` : 'inherit', fontWeight: f.weight, fontSize: `${22 * f.scale}px` }}
            >
              {FONT_SAMPLE}
            </button>
          ))}
        </div>
        <div className="vt-site-label">{T.shape}</div>
        <SegmentedControl<string>
          label={T.shape}
          value={style.shape}
          options={Object.entries(SHAPES).map(([id, radius]) => ({
            value: id,
            label: (
              <span className="vt-site-shape">
                <span className="vt-site-shape-sample" style={{ borderRadius: radius }} aria-hidden />
                {T.shapes[id as keyof typeof T.shapes]}
              </span>
            ),
          }))}
          onChange={(shape) => changeStyle({ ...style, shape })}
        />
        <Actions randomLabel={T.randomStyle} backLabel={T.back} canUndo={styleUndo.length > 0} onRandom={() => changeStyle(randomStyle(style, random))} onBack={undoStyle} />
      </section>
    </div>
  );
}

/** "Random …" and, while there is something to undo, "Back to previous". */
function Actions(p: { randomLabel: string; backLabel: string; canUndo: boolean; onRandom: () => void; onBack: () => void }) {
  return (
    <div className="vt-site-actions">
      <Button variant="outline" size="small" onClick={p.onRandom}>
        <Shuffle size={14} aria-hidden /> {p.randomLabel}
      </Button>
      {p.canUndo && (
        <Button variant="ghost" size="small" onClick={p.onBack}>
          <Undo2 size={14} aria-hidden /> {p.backLabel}
        </Button>
      )}
    </div>
  );
}
