// The main window's frame: the divider's keys and drag, the sidebar toggle and its shortcut, the banner's place.
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Frame, SIDEBAR, dividerKey, dragPreview } from '@/features/frame';
import { PAGE_MENU_EVENT } from '@/desktop/menu';

// The test document has mouse events but no pointer events; the frame reads the pointer's fields.
beforeAll(() => {
  class TestPointerEvent extends MouseEvent {
    pointerId: number;
    isPrimary: boolean;
    constructor(type: string, init: PointerEventInit = {}) {
      super(type, init);
      this.pointerId = init.pointerId ?? 1;
      this.isPrimary = init.isPrimary ?? true;
    }
  }
  if (!('PointerEvent' in window)) Object.assign(window, { PointerEvent: TestPointerEvent });
});

afterEach(() => {
  cleanup();
  localStorage.clear();
});

describe('the divider', () => {
  const open = { collapsed: false, width: 300 };
  const shut = { collapsed: true, width: 300 };
  it.each([
    ['ArrowLeft', false, open, { collapsed: false, width: 292 }],
    ['ArrowLeft', true, open, { collapsed: false, width: 276 }],
    ['ArrowLeft', false, shut, null],
    ['ArrowLeft', true, { collapsed: false, width: 240 }, { collapsed: false, width: 232 }],
    ['ArrowRight', false, open, { collapsed: false, width: 308 }],
    ['ArrowRight', true, shut, { collapsed: false, width: 324 }],
    ['ArrowRight', true, { collapsed: false, width: 450 }, { collapsed: false, width: 460 }],
    ['Home', false, open, { collapsed: false, width: 232 }],
    ['Home', false, shut, null],
    ['End', false, shut, { collapsed: false, width: 460 }],
    ['Enter', false, shut, { collapsed: false, width: 280 }],
    ['a', false, open, null],
  ] as const)('%s (shift %s) from %j gives %j', (key, shift, from, to) => {
    expect(dividerKey(key, shift, from, 460)).toEqual(to);
  });

  it('End stops at a narrow window\'s maximum', () => {
    expect(dividerKey('End', false, { collapsed: false, width: 232 }, 240)).toEqual({ collapsed: false, width: 240 });
  });

  it.each([
    [190, { collapsed: true, snapped: false }],
    [192, { collapsed: false, width: 232, snapped: false }],
    [268, { collapsed: false, width: 280, snapped: true }],
    [292, { collapsed: false, width: 280, snapped: true }],
    [293, { collapsed: false, width: 293, snapped: false }],
    [600, { collapsed: false, width: 460, snapped: false }],
  ])('dragging to x = %i previews %j', (x, want) => {
    expect(dragPreview(x, 460)).toMatchObject(want);
  });
});

const texts = { showSidebar: 'Show sidebar', hideSidebar: 'Hide sidebar', shortcut: 'Ctrl+B', resizeSidebar: 'Resize sidebar' };

function renderFrame() {
  render(
    <Frame sidebar={<p>clients</p>} banner={<div role="status">banner</div>} texts={texts}>
      <p>content</p>
    </Frame>,
  );
  return { divider: screen.getByRole('separator', { name: 'Resize sidebar' }), frame: screen.getByTestId('frame') };
}
const width = (frame: HTMLElement) => frame.style.getPropertyValue('--vt-sidebar-width');

describe('the frame', () => {
  it('Ctrl+B and the menu action toggle the sidebar; in a field Ctrl+B is left alone', () => {
    const { frame } = renderFrame();
    expect(width(frame)).toBe(`${SIDEBAR.defaultWidth}px`);
    fireEvent.keyDown(window, { key: 'b', ctrlKey: true });
    expect(frame.dataset.sidebarCollapsed).toBe('true');
    expect(width(frame)).toBe('64px');
    expect(screen.getByTestId('sidebar-toggle').getAttribute('aria-label')).toBe('Show sidebar');
    act(() => void window.dispatchEvent(new CustomEvent(PAGE_MENU_EVENT, { detail: { action: 'toggle_sidebar' } })));
    expect(frame.dataset.sidebarCollapsed).toBeUndefined();
    const field = document.createElement('input');
    document.body.append(field);
    field.focus();
    fireEvent.keyDown(field, { key: 'b', ctrlKey: true });
    fireEvent.keyDown(window, { key: 'b', ctrlKey: true, shiftKey: true });
    expect(frame.dataset.sidebarCollapsed).toBeUndefined();
    field.remove();
  });

  it('keys on the divider resize, store the width for other windows and report it', () => {
    const { divider, frame } = renderFrame();
    fireEvent.keyDown(divider, { key: 'ArrowRight', shiftKey: true });
    expect(width(frame)).toBe('304px');
    expect(divider.getAttribute('aria-valuenow')).toBe('304');
    expect(localStorage.getItem('vantor.sidebar.width')).toBe('304');
    fireEvent.keyDown(divider, { key: 'Home' });
    expect(divider.getAttribute('aria-valuenow')).toBe('232');
    fireEvent.doubleClick(divider);
    expect(width(frame)).toBe('280px');
  });

  it('releasing the divider left of 192 px collapses; a cancelled drag restores the width', async () => {
    const { divider, frame } = renderFrame();
    fireEvent.pointerDown(divider, { button: 0, isPrimary: true, pointerId: 1, clientX: 280 });
    fireEvent.pointerMove(divider, { pointerId: 1, clientX: 150 });
    await act(async () => new Promise((r) => requestAnimationFrame(() => r(undefined))));
    expect(frame.dataset.sidebarCollapsed).toBe('true');
    fireEvent.pointerCancel(divider, { pointerId: 1 });
    expect(frame.dataset.sidebarCollapsed).toBeUndefined();
    expect(width(frame)).toBe('280px');
    fireEvent.pointerDown(divider, { button: 0, isPrimary: true, pointerId: 2, clientX: 280 });
    fireEvent.pointerUp(divider, { pointerId: 2, clientX: 190 });
    expect(frame.dataset.sidebarCollapsed).toBe('true');
    expect(localStorage.getItem('vantor.sidebar.collapsed')).toBe('true');
    fireEvent.pointerDown(divider, { button: 0, isPrimary: true, pointerId: 3, clientX: 64 });
    fireEvent.pointerUp(divider, { pointerId: 3, clientX: 285 });
    expect(frame.dataset.sidebarCollapsed).toBeUndefined();
    expect(width(frame)).toBe('280px');
  });

  it('puts the banner at the top of the content, before the page', () => {
    renderFrame();
    const main = screen.getByRole('main');
    expect(main.firstElementChild?.textContent).toBe('banner');
    expect(main.textContent).toBe('bannercontent');
  });
});
