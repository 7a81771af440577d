import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { CurrenciesCard } from '@/features/settings/components/CurrenciesCard';
import { filterCurrencies, toggleCurrency } from '@/features/schedule/lib/currencyPicker';

const KEY = 'vantor:schedule:prefs:v1';
const stored = () => JSON.parse(localStorage.getItem(KEY) ?? 'null') as { currency: string; enabledCurrencies: string[]; view: string };
const box = (code: string) => screen.getByTestId(`currency-${code}`) as HTMLInputElement;

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe('currency list', () => {
  it.each([
    ['', 41, 'EUR'],
    ['gbp', 1, 'GBP'],
    ['  Pound ', 1, 'GBP'],
    ['rubl', 1, 'RUB'],
    ['zzz', 0, undefined],
  ])('the query %j shows %i currencies, first %s', (q, n, first) => {
    const codes = filterCurrencies(q, 'en');
    expect(codes.length).toBe(n);
    expect(codes[0]).toBe(first);
  });

  it('finds a currency by its name in the locale', () => {
    expect(filterCurrencies('гривна', 'ru')).toEqual(['UAH']);
  });

  it('ticks add at the end and unticks keep the order', () => {
    expect(toggleCurrency(['USD', 'EUR'], 'GBP')).toEqual(['USD', 'EUR', 'GBP']);
    expect(toggleCurrency(['USD', 'EUR', 'GBP'], 'EUR')).toEqual(['USD', 'GBP']);
  });
});

describe('currencies card', () => {
  it('stores ticked currencies beside the other schedule preferences', () => {
    localStorage.setItem(KEY, JSON.stringify({ view: 'week', currency: 'EUR', enabledCurrencies: ['EUR'], locations: [] }));
    render(<CurrenciesCard strings={getStrings('en')} locale="en" />);
    fireEvent.click(box('GBP'));
    expect(stored()).toMatchObject({ view: 'week', currency: 'EUR', enabledCurrencies: ['EUR', 'GBP'] });
    expect(box('GBP').checked).toBe(true);
  });

  it('removing the current currency makes the first chosen one current; the last one cannot be removed', () => {
    localStorage.setItem(KEY, JSON.stringify({ currency: 'EUR', enabledCurrencies: ['EUR', 'USD'] }));
    render(<CurrenciesCard strings={getStrings('en')} locale="en" />);
    expect(box('USD').disabled).toBe(false);
    fireEvent.click(box('EUR'));
    expect(stored()).toMatchObject({ currency: 'USD', enabledCurrencies: ['USD'] });
    expect(box('USD').disabled).toBe(true);
    fireEvent.click(box('USD'));
    expect(stored().enabledCurrencies).toEqual(['USD']);
  });
});
