// One admin_prompts action with its flash, then the catalog (or another list) loaded again.
import { useState } from 'react';
import { adminPrompts } from '../api/admin';

type Act = (action: string, fields: Record<string, unknown>, done: string, failed: string, after?: () => Promise<void>) => Promise<void>;

export function useAct(flash: (t: string) => void, reload: () => Promise<void>): [boolean, Act] {
  const [busy, setBusy] = useState(false);
  const act: Act = async (action, fields, done, failed, after = reload) => {
    setBusy(true);
    const r = await adminPrompts(action, fields);
    setBusy(false);
    if (!r.ok) return flash(r.error.message || failed);
    flash(done);
    await after();
  };
  return [busy, act];
}
