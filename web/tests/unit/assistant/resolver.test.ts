import { describe, expect, it } from 'vitest';
import type { CachedClient, Scope } from '@/features/assistant/commands/types';
import { CLIENTS, clientScope, fullResolver, makeContext, skillsDeps } from './harness';
import file from './cases/resolver.json';

interface Case {
  name: string;
  line: string;
  scope?: string;
  clients?: string;
  flags?: Record<string, boolean>;
  desktop?: boolean;
  scheduleOff?: boolean;
  skip?: string;
  expect: { id: string; safety: string; title: string } | null;
}

const TWO_VELNAS: CachedClient[] = [
  { id: 'p', name: 'Велна Петрова', archived: false, isDemo: false, methodologyId: null },
  { id: 's', name: 'Велна Смирнова', archived: false, isDemo: false, methodologyId: null },
];

function scopeOf(c: Case): Scope | null {
  if (c.scope === 'practice') return { kind: 'practice' };
  if (c.scope === 'smirnova') return { kind: 'client', clientId: 's', clientName: 'Велна Смирнова' };
  return clientScope();
}

const cases = (file.cases as Case[]).filter((c) => !c.skip);

describe('resolving a line end to end', () => {
  it.each(cases)('$name', async (c) => {
    const ctx = makeContext({ line: c.line, scope: scopeOf(c), clients: c.clients ? TWO_VELNAS : CLIENTS, flags: c.flags, desktop: c.desktop });
    if (c.scheduleOff) ctx.app.scheduleSectionOn = () => false;
    const action = await fullResolver(skillsDeps()).resolve(c.line, ctx);
    // The dictionaries bind short words to the next one with no-break spaces; the titles compare as text.
    expect(action ? { id: action.id, safety: action.safety, title: action.title.replace(/\u00a0/g, ' ') } : null).toEqual(c.expect);
  });
});
