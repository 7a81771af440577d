import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { MethodsPicker } from '@/features/profile/components/MethodsPicker';
import type { Method } from '@/features/profile/lib/methods';

afterEach(cleanup);
const m = (id: string, category: string, extra: Partial<Method> = {}): Method => ({
  id, slug: id, category, badge_color: '#123456', is_popular: false, sort_order: 0, names: { en: id.toUpperCase() }, ...extra,
});
const methods = [m('cbt', 'cbt_behavioral', { is_popular: true }), m('dbt', 'cbt_behavioral'), m('gestalt', 'humanistic'), m('other', 'integrative')];
const texts = getStrings('en').options.methodsPicker;
const strings = getStrings('en');

describe('methods picker', () => {
  it('offers popular methods while nothing is chosen; a one-method category is picked directly', () => {
    const onChange = vi.fn();
    render(<MethodsPicker methods={methods} selected={[]} minimum={1} locale="en" groupSessions={false} strings={strings} texts={texts} onChange={onChange} />);
    fireEvent.click(screen.getByRole('button', { name: 'CBT' }));
    expect(onChange).toHaveBeenLastCalledWith(['cbt']);
    fireEvent.click(screen.getByRole('button', { name: texts.other }));
    const sheet = screen.getByRole('dialog', { name: texts.other });
    expect(within(sheet).queryByRole('button', { name: 'OTHER' })).toBeNull();
    expect(within(sheet).getByRole('group').getAttribute('aria-label')).toBe(strings.options.methodologyCategories.cbt_behavioral);
    fireEvent.click(within(sheet).getByRole('button', { name: 'GESTALT' }));
    expect(onChange).toHaveBeenLastCalledWith(['gestalt']);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('removal only above the minimum; "+n more" beyond five', () => {
    const many = Array.from({ length: 7 }, (_, i) => m(`m${i}`, 'coaching'));
    const { rerender } = render(
      <MethodsPicker methods={many} selected={many.map((x) => x.id)} minimum={1} locale="en" groupSessions={false} strings={strings} texts={texts} onChange={() => undefined} />,
    );
    expect(screen.getByText(texts.more(2))).toBeTruthy();
    expect(screen.getAllByRole('button', { name: /^Remove/ })).toHaveLength(5);
    rerender(<MethodsPicker methods={many} selected={['m0']} minimum={1} locale="en" groupSessions={false} strings={strings} texts={texts} onChange={() => undefined} />);
    expect(screen.queryByRole('button', { name: /^Remove/ })).toBeNull();
  });
});

describe('methods picker in a wide window', () => {
  afterEach(() => vi.unstubAllGlobals());
  it('categories open sub-menus; a one-method category is still picked directly', () => {
    vi.stubGlobal('matchMedia', (q: string) => ({ matches: q.includes('min-width'), media: q, addEventListener() {}, removeEventListener() {} }));
    const onChange = vi.fn();
    render(<MethodsPicker methods={methods} selected={['dbt']} minimum={1} locale="en" groupSessions={false} strings={strings} texts={texts} onChange={onChange} />);
    // The menu opens on a key press (or pointer-down), not on click.
    const trigger = screen.getByRole('button', { name: texts.other });
    fireEvent.keyDown(trigger, { key: 'Enter' });
    expect(screen.queryByRole('group')).toBeNull();
    const category = screen.getByRole('menuitem', { name: strings.options.methodologyCategories.cbt_behavioral });
    expect(category.getAttribute('aria-expanded')).toBe('false');
    expect(screen.queryByRole('menuitem', { name: 'CBT' })).toBeNull();
    fireEvent.keyDown(category, { key: 'ArrowRight' });
    expect(screen.getAllByRole('menu')).toHaveLength(2);
    expect(category.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByRole('menuitem', { name: 'DBT' }).getAttribute('aria-disabled')).toBe('true');
    fireEvent.click(screen.getByRole('menuitem', { name: 'CBT' }));
    expect(onChange).toHaveBeenLastCalledWith(['dbt', 'cbt']);
    expect(screen.queryByRole('menu')).toBeNull();
    fireEvent.keyDown(trigger, { key: 'Enter' });
    fireEvent.click(screen.getByRole('menuitem', { name: 'GESTALT' }));
    expect(onChange).toHaveBeenLastCalledWith(['dbt', 'gestalt']);
  });
});
