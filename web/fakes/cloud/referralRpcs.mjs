// Partner program procedures of the fake cloud: the summary, saving payout details and marking a
// payout seen. Tests put a therapist's program in `referrals` (user id -> summary fields).
import { TableError } from './tables.mjs';

const signedIn = (user) => {
  if (!user) throw new TableError(401, '42501', 'permission denied');
  return user.id;
};

/** The stored program of a user, made on first use: a link, no invitations, no payouts. */
function programOf(referrals, uid) {
  let r = referrals.get(uid);
  if (!r) {
    r = { link: `https://vantor.app/r/${uid.slice(0, 8)}`, signed_up: 0, paid: 0, payout_due_cents: 0, payout_method: null, payout_masked: '', payout_extra: '', payouts: [] };
    referrals.set(uid, r);
  }
  return r;
}

/** `referrals` gives the map of programs (it is made after the procedures). */
export function referralRpcs({ referrals }) {
  const programOfUser = (user) => programOf(referrals(), signedIn(user));
  return {
    referral_summary: (_args, user) => {
      const r = programOfUser(user);
      return { ...r, payouts: r.payouts.map((p) => ({ ...p })) };
    },
    referral_save_payout: (args, user) => {
      const r = programOfUser(user);
      const value = String(args.p_value ?? '');
      if (!args.p_method || !value) throw new TableError(400, '22023', 'payout details missing');
      // The service keeps only a masked form for display.
      Object.assign(r, { payout_method: String(args.p_method), payout_masked: `•••• ${value.slice(-4)}`, payout_extra: args.p_extra == null ? '' : String(args.p_extra) });
      return null;
    },
    referral_mark_seen: (args, user) => {
      const r = programOfUser(user);
      const payout = r.payouts.find((p) => p.id === args.p_payout_id);
      if (!payout) throw new TableError(404, 'P0002', 'payout not found');
      payout.seen = true;
      return null;
    },
  };
}
