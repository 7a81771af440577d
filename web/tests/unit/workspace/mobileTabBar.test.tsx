// The tab bar marks the current tab, hands a press on, and slides its highlight only when floating.
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MobileTabBar } from '@/features/workspace/components/MobileTabBar';
import type { MobileTab } from '@/features/workspace/lib/mobileTabs';
import { getStrings } from '@/i18n';

afterEach(cleanup);

describe('mobile tab bar', () => {
  it.each([true, false])('floating %s', (floating) => {
    const pressed: MobileTab[] = [];
    render(<MobileTabBar strings={getStrings('en')} tabs={['schedule', 'insights', 'clients', 'settings']} active="clients" floating={floating} onSelect={(t) => pressed.push(t)} />);
    const bar = screen.getByTestId('mobile-tabs');
    expect(bar.style.getPropertyValue('--vt-tab-index')).toBe('2');
    expect(bar.querySelector('.vt-mobile-tabs-highlight') !== null).toBe(floating);
    expect(screen.getByTestId('mobile-tab-clients').getAttribute('aria-current')).toBe('page');
    expect(screen.getByTestId('mobile-tab-insights').getAttribute('aria-current')).toBeNull();
    fireEvent.click(screen.getByTestId('mobile-tab-settings'));
    expect(pressed).toEqual(['settings']);
  });
});
