// "Admin sign-in": a magic link back to this page, or a password.
import { useState, type FormEvent } from 'react';
import { getSupabaseClient } from '@/cloud/client';
import { markSignInStarted } from '@/features/auth';
import { Button } from '@/ui/Button';
import { Field, FieldControl } from '@/ui/Field';

type Message = { kind: 'error'; text: string } | { kind: 'sent'; email: string } | null;

export function SignInPanel({ onSignedIn }: { onSignedIn: () => void }) {
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [usePassword, setUsePassword] = useState(false);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<Message>(null);

  const sendLink = async () => {
    const address = email.trim();
    if (!address) return setMessage({ kind: 'error', text: 'Enter your email.' });
    const client = getSupabaseClient();
    if (!client) return setMessage({ kind: 'error', text: 'Supabase is not configured.' });
    setBusy(true);
    markSignInStarted(address);
    try {
      const { error } = await client.auth.signInWithOtp({ email: address, options: { emailRedirectTo: `${window.location.origin}/admin` } });
      setMessage(error ? { kind: 'error', text: error.message || 'Could not send link.' } : { kind: 'sent', email: address });
    } catch {
      setMessage({ kind: 'error', text: 'Could not send link.' });
    } finally {
      setBusy(false);
    }
  };

  const signIn = async () => {
    const address = email.trim();
    if (!address || !password) return setMessage({ kind: 'error', text: 'Enter email and password.' });
    const client = getSupabaseClient();
    if (!client) return setMessage({ kind: 'error', text: 'Supabase is not configured.' });
    setBusy(true);
    try {
      const { error } = await client.auth.signInWithPassword({ email: address, password });
      if (error) setMessage({ kind: 'error', text: error.message || 'Sign-in failed.' });
      else onSignedIn();
    } catch {
      setMessage({ kind: 'error', text: 'Sign-in failed.' });
    } finally {
      setBusy(false);
    }
  };

  const submit = (e: FormEvent) => {
    e.preventDefault();
    void (usePassword ? signIn() : sendLink());
  };

  return (
    <div className="vt-auth-column" data-testid="admin-sign-in">
      <form className="vt-card" onSubmit={submit}>
        <h1 className="vt-card-title">Admin sign-in</h1>
        <Field label="Email">
          <FieldControl>
            <input className="vt-admin-input" type="email" autoComplete="email" value={email} onChange={(e) => setEmail(e.target.value)} />
          </FieldControl>
        </Field>
        {usePassword ? (
          <Field label="Password">
            <FieldControl>
              <input
                className="vt-admin-input"
                type="password"
                autoComplete="current-password"
                value={password}
                onChange={(e) => setPassword(e.target.value)}
              />
            </FieldControl>
          </Field>
        ) : null}
        <Button type="submit" disabled={busy}>
          {busy ? 'Working…' : usePassword ? 'Sign in with password' : 'Send magic link'}
        </Button>
        {!usePassword ? (
          <button type="button" className="vt-link-button" onClick={() => setUsePassword(true)}>
            Use a password instead
          </button>
        ) : null}
        {message?.kind === 'error' ? <p className="vt-notice vt-notice-error">{message.text}</p> : null}
        {message?.kind === 'sent' ? (
          <p className="vt-card-body" data-testid="admin-link-sent">
            Magic link sent to <b>{message.email}</b>. Open it <i>in this browser</i> to finish signing in.
          </p>
        ) : null}
      </form>
    </div>
  );
}
