// Whether the page runs inside the program, known after mount so the pre-rendered markup matches.
import { useEffect, useState } from 'react';
import { isDesktopShell } from '@/desktop';

export function useDesktopFlag(): boolean {
  const [desktop, setDesktop] = useState(false);
  useEffect(() => setDesktop(isDesktopShell()), []);
  return desktop;
}
