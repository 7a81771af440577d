// "Partner program": the link, invitation counts, where to pay (with the editor) and the payouts.
import { useCallback, useEffect, useState } from 'react';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { Strings } from '@/i18n';
import { track } from '@/analytics';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Dialog, DialogActions, DialogContent, DialogDescription, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import { RadioChips } from '@/ui/RadioChips';
import { Skeleton } from '@/ui/Skeleton';
import { PAYOUT_METHODS, USDT_NETWORKS, checkPayout, hasExtra, type PayoutMethod } from '../lib/payout';
import { MIN_PAYOUT_CENTS, formatUsd, parseSummary, remainingToMinimum, shownLink, type ReferralSummary } from '../lib/referral';
import { Card, Row, SectionHead } from './parts';

type R = Strings['settingsPage']['referral'];

export function methodName(R: R, m: PayoutMethod): string {
  return { wise: 'Wise', paypal: 'PayPal', sepa: R.mSepa, pix: 'PIX', sbp: R.mSbp, card: R.mCard, usdt: 'USDT' }[m];
}

function fieldsOf(R: R, m: PayoutMethod): [string, string | null] {
  switch (m) {
    case 'wise':
    case 'paypal':
      return [R.fEmail, null];
    case 'sepa':
      return [R.fIban, R.fHolder];
    case 'pix':
      return [R.fPix, null];
    case 'sbp':
      return [R.fSbp, R.fBank];
    case 'card':
      return [R.fCard, null];
    case 'usdt':
      return [R.fWallet, R.fNetwork];
  }
}

export function ReferralSection({ strings, locale, client }: { strings: Strings; locale: string; client: SupabaseClient }) {
  const R = strings.settingsPage.referral;
  const [state, setState] = useState<'loading' | 'hidden' | ReferralSummary>('loading');
  const [copied, setCopied] = useState(false);
  const [editing, setEditing] = useState(false);

  const load = useCallback(async () => {
    try {
      const { data, error } = await client.rpc('referral_summary');
      setState((error ? null : parseSummary(data)) ?? 'hidden');
    } catch {
      setState('hidden');
    }
  }, [client]);
  useEffect(() => void load(), [load]);

  useEffect(() => {
    if (!copied) return;
    const t = setTimeout(() => setCopied(false), 2000);
    return () => clearTimeout(t);
  }, [copied]);

  if (state === 'hidden') return null;
  if (state === 'loading')
    return (
      <>
        <SectionHead title={R.title} />
        <Skeleton style={{ height: 200 }} />
      </>
    );
  const s = state;
  const now = new Date();
  const lastDay = new Date(now.getFullYear(), now.getMonth() + 1, 0).toLocaleDateString(locale, { day: 'numeric', month: 'long' });
  const left = remainingToMinimum(s.dueCents);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(s.link);
      track('referral_link_copied', { surface: 'settings' });
      setCopied(true);
    } catch {
      showToast({ color: 'critical', message: R.copyFailed });
    }
  };
  const month = (ym: string) => new Date(`${ym}-01T12:00:00`).toLocaleDateString(locale, { month: 'long', year: 'numeric' });

  return (
    <>
      <SectionHead title={R.title} description={R.description} />
      <Card title={R.yourLink} testId="referral-link">
        <Row label={shownLink(s.link)}>
          <Button size="small" variant="outline" onClick={() => void copy()}>
            {copied ? R.copied : R.copy}
          </Button>
        </Row>
        <p className="vt-set-note">{R.linkCaption}</p>
      </Card>
      <Card title={R.invitations}>
        <Row label={R.signedUp}>{s.signedUp}</Row>
        <Row label={R.paid}>{s.paid}</Row>
        <Row label={R.due}>{formatUsd(s.dueCents, locale)}</Row>
        <p className="vt-set-note">
          {R.dueCaption(lastDay)} {R.paidCaption} {R.namesCaption}
        </p>
      </Card>
      <Card title={R.payouts} testId="referral-payouts">
        <Row label={R.whereToPay} body={s.method ? `${methodName(R, s.method)} · ${s.masked}` : R.noDetails}>
          <Button size="small" variant="outline" onClick={() => setEditing(true)} data-testid="payout-edit">
            {s.method ? R.change : R.add}
          </Button>
        </Row>
        {s.payouts.length === 0 ? (
          <p className="vt-set-note">{R.none}</p>
        ) : (
          s.payouts.map((p) => (
            <Row key={p.id} label={`${month(p.month)} · ${R.paid}`}>
              {formatUsd(p.cents, locale)}
            </Row>
          ))
        )}
        <p className="vt-set-note">
          {R.minimum(formatUsd(MIN_PAYOUT_CENTS, locale))}
          {left !== null ? ` ${R.remaining(formatUsd(left, locale))}` : ''}
        </p>
      </Card>
      {editing ? <PayoutEditor R={R} client={client} initial={s.method ?? 'wise'} onClose={() => setEditing(false)} onSaved={load} /> : null}
    </>
  );
}

function PayoutEditor({ R, client, initial, onClose, onSaved }: { R: R; client: SupabaseClient; initial: PayoutMethod; onClose: () => void; onSaved: () => Promise<void> }) {
  const [method, setMethod] = useState<PayoutMethod>(initial);
  const [value, setValue] = useState('');
  const [extra, setExtra] = useState<string>(initial === 'usdt' ? USDT_NETWORKS[0] : '');
  const [bad, setBad] = useState<'value' | 'extra' | null>(null);
  const [busy, setBusy] = useState(false);
  const [valueLabel, extraLabel] = fieldsOf(R, method);

  const save = async () => {
    const c = checkPayout(method, value, extra);
    if (!c.ok) return setBad(c.field);
    setBad(null);
    setBusy(true);
    // The value goes to the service only: never to logs, analytics or error reports.
    const { error } = await client.rpc('referral_save_payout', { p_method: method, p_value: c.value, p_extra: hasExtra(method) ? c.extra : null });
    setBusy(false);
    if (error) return showToast({ color: 'critical', message: R.saveFailed });
    await onSaved();
    onClose();
    showToast({ color: 'positive', message: R.saved });
  };

  return (
    <Dialog open onOpenChange={(o) => !o && !busy && onClose()}>
      <DialogContent className="vt-dialog-form" data-testid="payout-editor">
        <DialogTitle>{R.whereToPay}</DialogTitle>
        <DialogDescription>{R.methodsNote}</DialogDescription>
        <RadioChips
          label={R.whereToPay}
          value={method}
          options={PAYOUT_METHODS.map((m) => ({ value: m, label: methodName(R, m) }))}
          onChange={(m) => {
            setMethod(m);
            setValue('');
            setExtra(m === 'usdt' ? USDT_NETWORKS[0] : '');
            setBad(null);
          }}
        />
        <Field label={valueLabel} error={bad === 'value' ? R.check : null}>
          <FieldControl>
            <input className="vt-input" value={value} autoComplete="off" onChange={(e) => setValue(e.target.value)} data-testid="payout-value" />
          </FieldControl>
        </Field>
        {extraLabel ? (
          <Field label={extraLabel} error={bad === 'extra' ? R.check : null}>
            <FieldControl>
              {method === 'usdt' ? (
                <select className="vt-select" value={extra} onChange={(e) => setExtra(e.target.value)}>
                  {USDT_NETWORKS.map((n) => (
                    <option key={n}>{n}</option>
                  ))}
                </select>
              ) : (
                <input className="vt-input" value={extra} onChange={(e) => setExtra(e.target.value)} data-testid="payout-extra" />
              )}
            </FieldControl>
          </Field>
        ) : null}
        <DialogActions>
          <Button variant="outline" disabled={busy} onClick={onClose}>
            {R.cancel}
          </Button>
          <Button disabled={busy} onClick={() => void save()} data-testid="payout-save">
            {R.save}
          </Button>
        </DialogActions>
      </DialogContent>
    </Dialog>
  );
}
