// The one-time dialog that tells the therapist about their website, with a still preview of it,
// the address to copy, and confetti on opening.
import { Check, Copy, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { track } from '@/analytics';
import type { Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogClose, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { withoutScheme } from '../lib/addresses';
import { COPIED_MS, CONFETTI_MS, type PrimaryAction, advance, confettiAlpha, framesIn, throwConfetti } from '../lib/announce';
import { PHOTO_ACCEPT } from '../lib/photoList';

export type AnnounceSource = 'auto' | 'gift';

export interface SiteAnnouncementProps {
  strings: Strings;
  /** The public address of the site. */
  address: string;
  source: AnnounceSource;
  primary: PrimaryAction;
  onClose: () => void;
  onConfigure: () => void;
  /** Stores the chosen image as the therapist's photo; false when that failed. */
  onAddPhoto: (file: File) => Promise<boolean>;
  /** Bumped after a photo was added so the preview shows it. */
  previewKey?: number;
  /** False for the developer preview, whose clicks are not the therapist's. */
  report?: boolean;
}

const HIGHLIGHTS = ['--vt-primary', '--vt-positive', '--vt-warning', '--vt-critical', '--vt-accent'] as const;
const FALLBACK = ['#4f46e5', '#2e7d32', '#b26a00', '#c62828', '#0ea5e9'] as const;

function highlightColors(): string[] {
  const css = getComputedStyle(document.documentElement);
  return HIGHLIGHTS.map((v, i) => css.getPropertyValue(v).trim() || FALLBACK[i] || '#4f46e5');
}

const reducedMotion = () => typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

/** Confetti over the whole window for 2.4 s; nothing when the system asks for less motion. */
function Confetti() {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [done, setDone] = useState(reducedMotion);
  useEffect(() => {
    const c = canvas.current;
    const g = c?.getContext('2d');
    if (!c || !g || done) return;
    c.width = window.innerWidth;
    c.height = window.innerHeight;
    const start = throwConfetti(c.width, c.height, highlightColors(), Math.random);
    let first: number | null = null;
    let raf = 0;
    const draw = (t: number) => {
      first ??= t;
      const elapsed = t - first;
      g.clearRect(0, 0, c.width, c.height);
      if (elapsed >= CONFETTI_MS) return setDone(true);
      g.globalAlpha = confettiAlpha(elapsed);
      const frames = framesIn(elapsed);
      for (const p of start) {
        const q = advance(p, frames);
        g.save();
        g.translate(q.x, q.y);
        g.rotate(q.angle);
        g.fillStyle = q.color;
        g.fillRect(-q.size / 2, -q.size / 4, q.size, q.size / 2);
        g.restore();
      }
      raf = requestAnimationFrame(draw);
    };
    raf = requestAnimationFrame(draw);
    return () => cancelAnimationFrame(raf);
  }, [done]);
  return done ? null : <canvas ref={canvas} className="vt-announce-confetti" aria-hidden="true" data-testid="site-announce-confetti" />;
}

/** The site as it looks, not clickable: a 1,280 px page, or a phone's 390 px on narrow screens. */
function StillPreview({ address, title, reloadKey }: { address: string; title: string; reloadKey: number }) {
  const box = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  const viewport = typeof window !== 'undefined' && window.innerWidth <= 659 ? 390 : 1280;
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    const measure = () => setWidth(el.clientWidth);
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, []);
  const scale = width > 0 ? width / viewport : 0;
  const [loaded, setLoaded] = useState(false);
  return (
    <div ref={box} className="vt-announce-preview">
      {scale > 0 ? (
        <iframe
          key={reloadKey}
          title={title}
          src={address}
          sandbox="allow-scripts allow-same-origin"
          referrerPolicy="no-referrer"
          tabIndex={-1}
          onLoad={() => setLoaded(true)}
          data-testid="site-announce-frame"
          style={{ width: viewport, height: 228 / scale, transform: `scale(${scale})`, opacity: loaded ? 1 : 0 }}
        />
      ) : null}
    </div>
  );
}

export function SiteAnnouncement(p: SiteAnnouncementProps) {
  const t = p.strings.siteAnnounce;
  const [copied, setCopied] = useState(false);
  const [busy, setBusy] = useState(false);
  const picker = useRef<HTMLInputElement>(null);
  const act = (action: string) => {
    if (p.report !== false) track('site_announce_action', { action, source: p.source });
  };

  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(p.address);
      setCopied(true);
      act('copy_link');
    } catch {
      showToast({ key: 'site-announce-copy', color: 'critical', message: t.copyFailed });
    }
  };
  const addPhoto = async (file: File | undefined) => {
    if (!file) return;
    act('add_photo');
    setBusy(true);
    const ok = await p.onAddPhoto(file);
    setBusy(false);
    if (ok) act('photo_added');
    else showToast({ key: 'site-gift-photo', color: 'critical', message: t.photoFailed });
  };

  return (
    <Dialog
      open
      onOpenChange={(open) => {
        if (open) return;
        act('dismiss');
        p.onClose();
      }}
    >
      <DialogContent className="vt-announce" data-testid="site-announce" data-source={p.source}>
        <Confetti />
        <div className="vt-announce-hero">
          <DialogClose asChild>
            <Button size="small" variant="ghost" className="vt-announce-close" aria-label={t.close}>
              <X size={16} aria-hidden="true" />
            </Button>
          </DialogClose>
          <div className="vt-announce-bar">
            <span className="vt-announce-dots" aria-hidden="true" />
            <span className="vt-announce-address" data-testid="site-announce-address">
              {withoutScheme(p.address)}
            </span>
            <Button size="small" variant="ghost" onClick={() => void copy()} data-testid="site-announce-copy">
              {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />} {copied ? t.copied : t.copy}
            </Button>
          </div>
          <StillPreview address={p.address} title={t.previewTitle} reloadKey={p.previewKey ?? 0} />
        </div>
        <div className="vt-announce-text">
          <DialogTitle>
            {t.titleLead}
            <mark className="vt-announce-mark">{t.titleHighlight}</mark>
            {t.titleTail}
          </DialogTitle>
          <DialogDescription>{t.body}</DialogDescription>
          <p className="vt-dialog-description">{t.bodyMore}</p>
        </div>
        <DialogActions className="vt-announce-actions">
          <Button
            variant="ghost"
            onClick={() => {
              act('dismiss');
              p.onClose();
            }}
          >
            {t.later}
          </Button>
          {p.primary === 'configure' ? (
            <Button
              onClick={() => {
                act('configure');
                p.onConfigure();
              }}
              data-testid="site-announce-primary"
            >
              {t.configure}
            </Button>
          ) : p.primary === 'addPhoto' ? (
            <>
              <Button disabled={busy} onClick={() => picker.current?.click()} data-testid="site-announce-primary">
                {t.addPhoto}
              </Button>
              <input
                ref={picker}
                type="file"
                hidden
                accept={PHOTO_ACCEPT}
                data-testid="site-announce-photo-input"
                onChange={(e) => {
                  const file = e.target.files?.[0];
                  e.target.value = '';
                  void addPhoto(file);
                }}
              />
            </>
          ) : (
            <Button disabled data-testid="site-announce-primary">
              <Check size={14} aria-hidden="true" /> {t.photoAdded}
            </Button>
          )}
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}
