// A sign-in answer that returned to the main page is recognised and leaves the address.
import { describe, expect, it } from 'vitest';
import { hasPageRedirect, withoutRedirectFields } from '@/features/auth';

describe('sign-in answers on the main page', () => {
  it.each([
    ['https://app.test/?code=abc', true, '/'],
    ['https://app.test/?code=abc&nav=insights', true, '/?nav=insights'],
    ['https://app.test/#access_token=a&refresh_token=r&expires_in=3600&token_type=bearer&type=magiclink', true, '/'],
    ['https://app.test/#error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid+or+has+expired', true, '/'],
    ['https://app.test/?error_description=bad', true, '/'],
    // A lone token is nothing to finish, yet never stays in the address; other fragments stay.
    ['https://app.test/#access_token=a', false, '/'],
    ['https://app.test/?nav=schedule#top', false, '/?nav=schedule#top'],
    ['https://app.test/?auth_screen=email', false, '/?auth_screen=email'],
  ])('%s', (href, pending, cleaned) => {
    expect(hasPageRedirect(href)).toBe(pending);
    expect(withoutRedirectFields(href)).toBe(cleaned);
  });
});
