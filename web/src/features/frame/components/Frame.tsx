// The main window's frame: a resizable, collapsible sidebar, the title-bar strip and the scrolling content column.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore, type CSSProperties, type KeyboardEvent, type PointerEvent, type ReactNode } from 'react';
import { PanelLeft } from 'lucide-react';
import { isDesktopShell } from '@/desktop';
import { useIsDesktopShell } from '@/desktop/shell';
import { PAGE_MENU_EVENT, type MenuAction } from '@/desktop/menu';
import { startDragging } from '@/desktop/plugins/window';
import { inTextField, isMac } from '@/lib/keys';
import { cn } from '@/lib/classNames';
import { Tooltip, TooltipContent, TooltipTrigger } from '@/ui/Tooltip';
import { SIDEBAR, clampSidebarWidth, releaseWidth, sidebarMax, useSidebarPrefs } from '../lib/sidebarPrefs';
import { dividerKey, dragPreview, type DragPreview } from '../lib/divider';

export interface FrameTexts {
  showSidebar: string;
  hideSidebar: string;
  shortcut: string;
  resizeSidebar: string;
}

export interface FrameProps {
  sidebar: ReactNode;
  children: ReactNode;
  /** Sticks to the top of the content column; gets a border once the column is scrolled. */
  contentHeader?: ReactNode;
  contentClassName?: string;
  noTopPadding?: boolean;
  noResize?: boolean;
  /** While a layer covers the page, the main area takes no input. */
  mainInert?: boolean;
  /** Dialogs and panels drawn over the frame. */
  overlays?: ReactNode;
  /** The permission banner and other notices at the top of the content. */
  banner?: ReactNode;
  titleBarLeading?: ReactNode;
  /** The phone layout's navigation; without one the sidebar stays, stacked above the content. */
  mobileTabBar?: ReactNode;
  testId?: string;
  sidebarLabel?: string;
  texts: FrameTexts;
}

const MOBILE_QUERY = '(max-width: 639px)';
const TICK_MS = 100;
const DRAG_STRIP_PX = 48;

function subscribeMobile(cb: () => void): () => void {
  if (typeof window.matchMedia !== 'function') return () => undefined;
  const m = window.matchMedia(MOBILE_QUERY);
  m.addEventListener('change', cb);
  return () => m.removeEventListener('change', cb);
}
const mobileNow = () => typeof window.matchMedia === 'function' && window.matchMedia(MOBILE_QUERY).matches;

/** A left-button press on a window drag region moves the desktop window; controls keep their clicks. */
export function onWindowDragRegion(e: PointerEvent<HTMLElement>): void {
  if (e.button !== 0 || !isDesktopShell()) return;
  if ((e.target as HTMLElement).closest('button, input, textarea, a, [role="menu"], [role="separator"], [data-no-drag]')) return;
  startDragging().catch(() => undefined);
}

function useShellWidth(): number {
  const [w, setW] = useState(() => (typeof window === 'undefined' ? 1280 : window.innerWidth));
  useEffect(() => {
    const on = () => setW(window.innerWidth);
    window.addEventListener('resize', on);
    return () => window.removeEventListener('resize', on);
  }, []);
  return w;
}

export function Frame(p: FrameProps) {
  const desktop = useIsDesktopShell();
  const mobile = useSyncExternalStore(subscribeMobile, () => !desktop && mobileNow(), () => false);
  const { isSidebarCollapsed: collapsed, sidebarWidth, setSidebarCollapsed, setSidebarWidth } = useSidebarPrefs();
  const max = sidebarMax(useShellWidth());
  const [drag, setDrag] = useState<(DragPreview & { startedCollapsed: boolean; start: { collapsed: boolean; width: number } }) | null>(null);
  const [tick, setTick] = useState(false);
  const [scrolled, setScrolled] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const frameReq = useRef(0);

  const shownCollapsed = !mobile && (drag ? drag.collapsed : collapsed);
  const width = mobile ? 0 : shownCollapsed ? SIDEBAR.rail : drag ? drag.width : clampSidebarWidth(sidebarWidth, max);

  const flashTick = useCallback(() => {
    setTick(true);
    window.setTimeout(() => setTick(false), TICK_MS);
  }, []);

  const toggle = useCallback(() => {
    if (collapsed) {
      setSidebarCollapsed(false);
      setSidebarWidth(SIDEBAR.defaultWidth, max);
    } else setSidebarCollapsed(true);
  }, [collapsed, max, setSidebarCollapsed, setSidebarWidth]);
  const toggleRef = useRef(toggle);
  toggleRef.current = toggle;

  useEffect(() => {
    const onKey = (e: globalThis.KeyboardEvent) => {
      const primary = isMac() ? e.metaKey : e.ctrlKey;
      if (!primary || e.altKey || e.shiftKey || e.key.toLowerCase() !== 'b' || inTextField(document.activeElement)) return;
      e.preventDefault();
      toggleRef.current();
    };
    const onMenu = (e: Event) => {
      if ((e as CustomEvent<MenuAction>).detail?.action === 'toggle_sidebar') toggleRef.current();
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener(PAGE_MENU_EVENT, onMenu);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener(PAGE_MENU_EVENT, onMenu);
    };
  }, []);

  useEffect(() => {
    const el = document.documentElement;
    if (mobile) el.setAttribute('data-mobile-web', '');
    else el.removeAttribute('data-mobile-web');
    return () => el.removeAttribute('data-mobile-web');
  }, [mobile]);

  // While dragging, no text gets selected and the resize cursor shows everywhere.
  const dragging = drag !== null;
  useEffect(() => {
    if (!dragging) return;
    document.documentElement.classList.add('vt-resizing');
    return () => document.documentElement.classList.remove('vt-resizing');
  }, [dragging]);

  const pointerX = (e: PointerEvent<HTMLElement>) => e.clientX - (root.current?.getBoundingClientRect().left ?? 0);

  const onPointerDown = (e: PointerEvent<HTMLDivElement>) => {
    if (e.button !== 0 || !e.isPrimary) return;
    e.preventDefault();
    e.currentTarget.setPointerCapture?.(e.pointerId);
    const start = { collapsed, width: clampSidebarWidth(sidebarWidth, max) };
    setDrag({ collapsed, width: start.width, snapped: false, startedCollapsed: collapsed, start });
  };
  const onPointerMove = (e: PointerEvent<HTMLDivElement>) => {
    if (!drag) return;
    const x = pointerX(e);
    cancelAnimationFrame(frameReq.current);
    frameReq.current = requestAnimationFrame(() => {
      const next = dragPreview(x, max);
      setDrag((d) => {
        if (!d) return d;
        if (next.snapped && !d.snapped) flashTick();
        return { ...d, ...next };
      });
    });
  };
  const onPointerUp = (e: PointerEvent<HTMLDivElement>) => {
    if (!drag) return;
    cancelAnimationFrame(frameReq.current);
    const r = releaseWidth(pointerX(e), max, drag.startedCollapsed);
    setDrag(null);
    setSidebarCollapsed(r.collapsed);
    if (!r.collapsed) setSidebarWidth(r.width, max);
  };
  const onPointerCancel = () => {
    cancelAnimationFrame(frameReq.current);
    setDrag(null);
  };
  const expandToDefault = () => {
    setSidebarCollapsed(false);
    setSidebarWidth(SIDEBAR.defaultWidth, max);
    flashTick();
  };
  const onDividerKey = (e: KeyboardEvent<HTMLDivElement>) => {
    const next = dividerKey(e.key, e.shiftKey, { collapsed, width: clampSidebarWidth(sidebarWidth, max) }, max);
    if (!next) return;
    e.preventDefault();
    if (e.key === 'Enter') {
      expandToDefault();
      return;
    }
    setSidebarCollapsed(next.collapsed);
    setSidebarWidth(next.width, max);
  };

  const toggleLabel = collapsed ? p.texts.showSidebar : p.texts.hideSidebar;
  const style = { '--vt-sidebar-width': `${width}px` } as CSSProperties;
  return (
    <div
      ref={root}
      className="vt-frame"
      style={style}
      data-testid={p.testId ?? 'frame'}
      data-desktop={desktop ? 'true' : undefined}
      data-browser={desktop ? undefined : 'true'}
      data-sidebar-collapsed={shownCollapsed ? 'true' : undefined}
      data-mobile={mobile ? 'true' : undefined}
    >
      {mobile && p.mobileTabBar ? null : (
        <aside className="vt-frame-sidebar" aria-label={p.sidebarLabel} data-collapsed={shownCollapsed ? 'true' : undefined}>
          <div className="vt-frame-titlebar" onPointerDown={onWindowDragRegion}>
            {p.titleBarLeading}
            <Tooltip>
              <TooltipTrigger asChild>
                <button type="button" className="vt-frame-toggle" aria-label={toggleLabel} aria-expanded={!collapsed} onClick={toggle} data-testid="sidebar-toggle">
                  <PanelLeft size={16} aria-hidden="true" />
                </button>
              </TooltipTrigger>
              <TooltipContent>
                {toggleLabel} <kbd>{p.texts.shortcut}</kbd>
              </TooltipContent>
            </Tooltip>
          </div>
          {p.sidebar}
        </aside>
      )}
      {mobile || p.noResize ? null : (
        <div
          role="separator"
          tabIndex={0}
          aria-orientation="vertical"
          aria-label={p.texts.resizeSidebar}
          aria-valuenow={width}
          aria-valuemin={collapsed ? SIDEBAR.rail : SIDEBAR.min}
          aria-valuemax={max}
          className={cn('vt-frame-divider', tick && 'vt-frame-divider-tick')}
          onPointerDown={onPointerDown}
          onPointerMove={onPointerMove}
          onPointerUp={onPointerUp}
          onPointerCancel={onPointerCancel}
          onDoubleClick={expandToDefault}
          onKeyDown={onDividerKey}
          data-testid="sidebar-divider"
        />
      )}
      <main
        className={cn('vt-frame-content', p.noTopPadding && 'vt-frame-flush')}
        inert={p.mainInert || undefined}
        onScroll={(e) => setScrolled(e.currentTarget.scrollTop > 0)}
        onPointerDown={(e) => {
          // The top strip of the content moves the window, without covering what is drawn there.
          if (e.clientY - e.currentTarget.getBoundingClientRect().top < DRAG_STRIP_PX) onWindowDragRegion(e);
        }}
      >
        {p.banner}
        {p.contentHeader ? (
          <div className="vt-frame-header" data-scrolled={scrolled ? 'true' : undefined}>
            {p.contentHeader}
          </div>
        ) : null}
        <div className={cn('vt-frame-column', p.contentClassName)}>{p.children}</div>
      </main>
      {mobile ? p.mobileTabBar : null}
      {p.overlays}
    </div>
  );
}
