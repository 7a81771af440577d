// The on-device model's download as the dock shows it: a ring in place of the dictation badge, and
// a bar in the notice while a dictation waits for the model.
const RING_R = 8;
const RING_LENGTH = 2 * Math.PI * RING_R;

/** The badge while the model downloads; dictating still works, the speech waits for the model. */
export function ModelRing({ pct, label, onClick }: { pct: number; label: string; onClick: () => void }) {
  return (
    <button type="button" className="vx-dictate-badge vx-model-ring" aria-label={label} title={label} onClick={onClick}>
      <svg width="20" height="20" viewBox="0 0 20 20" aria-hidden="true">
        <circle cx="10" cy="10" r={RING_R} fill="none" stroke="var(--vt-border)" strokeWidth="2.5" />
        <circle
          cx="10"
          cy="10"
          r={RING_R}
          fill="none"
          stroke="var(--vt-primary)"
          strokeWidth="2.5"
          strokeLinecap="round"
          strokeDasharray={`${(RING_LENGTH * pct) / 100} ${RING_LENGTH}`}
          transform="rotate(-90 10 10)"
        />
      </svg>
      <span aria-hidden="true">{pct}%</span>
    </button>
  );
}

/** The notice's line while the spoken words wait for the model. */
export function ModelDownload({ pct, label }: { pct: number; label: string }) {
  return (
    <>
      <strong>{label}</strong>
      <span className="vx-model-pct">{pct}%</span>
      <div className="vx-model-bar" role="progressbar" aria-label={label} aria-valuemin={0} aria-valuemax={100} aria-valuenow={pct}>
        <div className="vx-model-bar-fill" style={{ width: `${pct}%` }} />
      </div>
    </>
  );
}
