import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import {
  getStrings,
  hasStrings,
  loadNamespaces,
  isSupportedLocale,
  localeFromLanguages,
  LOCALE_CHANGED_EVENT,
  LOCALE_KEY,
  normalizeLocale,
  readStoredLocale,
  type Locale,
  type Strings,
} from './index';
import { writeLocal } from '@/lib/storage';
import { isDesktopShell } from '@/desktop/shell';
import { loadOsPlugin } from '@/desktop/plugins';

const useIsoLayoutEffect = typeof window === 'undefined' ? useEffect : useLayoutEffect;

/** Stores an explicit choice and tells this page; other windows follow through the storage event. */
export function storeLocale(code: string): Locale {
  const locale: Locale = isSupportedLocale(code) ? code : 'en';
  writeLocal(LOCALE_KEY, locale);
  if (typeof window !== 'undefined') window.dispatchEvent(new Event(LOCALE_CHANGED_EVENT));
  return locale;
}

/** The locale found without an explicit choice: the OS's inside the program, else the browser's. */
export async function detectLocale(): Promise<Locale> {
  if (isDesktopShell()) {
    try {
      const os = await loadOsPlugin();
      if (os) {
        const tag = await os.locale();
        if (typeof tag === 'string' && tag) return normalizeLocale(tag);
      }
    } catch {
      /* falls back to the browser's languages */
    }
  }
  const langs = typeof navigator === 'undefined' ? [] : navigator.languages ?? [navigator.language];
  return localeFromLanguages(langs);
}

export interface LocaleState {
  isReady: boolean;
  locale: Locale;
  strings: Strings;
  setLocale: (code: string) => void;
}

export function useLocale(): LocaleState {
  const [locale, setLocaleState] = useState<Locale>('en');
  const [isReady, setReady] = useState(false);
  // The latest locale asked for: a dictionary arriving late never overrides a newer choice.
  const wanted = useRef<Locale | null>(null);

  const adopt = useCallback((code: Locale) => {
    wanted.current = code;
    const show = () => {
      if (wanted.current !== code) return;
      setLocaleState(code);
      setReady(true);
    };
    if (hasStrings(code)) {
      show();
      return;
    }
    // A dictionary that fails to load leaves English text under the chosen locale's formats.
    loadNamespaces(code).then(show, (err: unknown) => {
      console.warn(`locale ${code}: dictionary did not load`, err);
      show();
    });
  }, []);

  useIsoLayoutEffect(() => {
    const stored = readStoredLocale();
    if (stored) {
      adopt(stored);
      return;
    }
    let alive = true;
    void detectLocale().then((found) => {
      if (alive) adopt(readStoredLocale() ?? found);
    });
    return () => {
      alive = false;
    };
  }, [adopt]);

  useEffect(() => {
    const reread = () => {
      const stored = readStoredLocale();
      if (stored) adopt(stored);
    };
    const onStorage = (e: StorageEvent) => {
      if (e.key === null || e.key === LOCALE_KEY) reread();
    };
    window.addEventListener(LOCALE_CHANGED_EVENT, reread);
    window.addEventListener('storage', onStorage);
    return () => {
      window.removeEventListener(LOCALE_CHANGED_EVENT, reread);
      window.removeEventListener('storage', onStorage);
    };
  }, [adopt]);

  const setLocale = useCallback((code: string) => adopt(storeLocale(code)), [adopt]);

  return { isReady, locale, strings: getStrings(locale), setLocale };
}
