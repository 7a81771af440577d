import { describe, expect, it } from 'vitest';
import { cookieDomain, cookieText, ownerCookieValue } from '@/features/browserRecording/lib/ownerCookies';

describe('owner cookies', () => {
  it.each([
    { host: 'vantor.example', configured: 'vantor.example', want: 'vantor.example' },
    { host: 'app.vantor.example', configured: '.Vantor.Example', want: 'vantor.example' },
    { host: 'evilvantor.example', configured: 'vantor.example', want: null },
    { host: 'vantor.example.other.test', configured: 'vantor.example', want: null },
    { host: 'localhost', configured: '', want: null },
  ])('$host on "$configured" → $want', ({ host, configured, want }) => {
    expect(cookieDomain(host, configured)).toBe(want);
  });

  it.each([
    { username: 'anna_k', want: 'anna_k' },
    { username: 'ab', want: null },
    { username: 'Anna', want: null },
    { username: 'a'.repeat(31), want: null },
    { username: 'x'.repeat(30), want: 'x'.repeat(30) },
    { username: 'an-na', want: null },
    { username: null, want: null },
  ])('username $username → $want', ({ username, want }) => {
    expect(ownerCookieValue(username)).toBe(want);
  });

  it.each([
    { value: 'anna_k', want: 'vantor_site_owner=anna_k; Domain=vantor.example; Path=/; Max-Age=2592000; Secure; SameSite=Lax' },
    { value: null, want: 'vantor_site_owner=; Domain=vantor.example; Path=/; Max-Age=0; Secure; SameSite=Lax' },
  ])('set or cleared for the whole domain ($value)', ({ value, want }) => {
    expect(cookieText('vantor_site_owner', value, 'vantor.example')).toBe(want);
  });
});
