import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { UsernameField, usernameMessage } from '@/features/profile/components/UsernameField';

const en = getStrings('en');
afterEach(cleanup);

describe('username field', () => {
  it.each([
    ['empty', false, null],
    ['empty', true, en.onboarding.validation.empty],
    ['tooShort', false, null],
    ['tooShort', true, en.onboarding.validation.tooShort],
    ['reserved', false, en.onboarding.validation.reserved],
    ['taken', false, en.onboarding.validation.taken],
    ['available', true, null],
  ] as const)('%s (revealed %s)', (state, revealed, text) => expect(usernameMessage(state, en, revealed)).toBe(text));

  it('shows the availability in its end slot', () => {
    const { rerender } = render(<UsernameField value="anna" state="checking" revealErrors={false} strings={en} label="Address" onChange={() => undefined} />);
    expect(screen.getByRole('status').getAttribute('aria-label')).toBe(en.onboarding.username.checking);
    rerender(<UsernameField value="anna" state="available" revealErrors={false} strings={en} label="Address" onChange={() => undefined} />);
    expect(screen.getByRole('img').getAttribute('aria-label')).toBe(en.onboarding.username.available);
    expect(screen.getByRole('textbox').getAttribute('spellcheck')).toBe('false');
    expect(screen.getByRole('textbox').getAttribute('autocapitalize')).toBe('off');
  });
});
