// A value kept elsewhere (account or schedule settings), shown read-only with a way to go and change it.

export type RowSection = 'account' | 'schedule';

export function ReadOnlyRow(props: {
  label: string;
  value?: string;
  chips?: string[];
  empty?: string;
  section: RowSection;
  linkLabel: string;
  onOpen: (section: RowSection) => void;
}) {
  const { label, value, chips, empty, section, linkLabel, onOpen } = props;
  const hasChips = !!chips && chips.length > 0;
  return (
    <div className="vt-readonly-row">
      <span className="vt-readonly-label">{label}</span>
      {hasChips ? (
        <span className="vt-chips">
          {chips.map((c) => (
            <span key={c} className="vt-chip">
              {c}
            </span>
          ))}
        </span>
      ) : (
        <span className="vt-readonly-value">{value || empty || ''}</span>
      )}
      <button type="button" className="vt-link-button" onClick={() => onOpen(section)}>
        {linkLabel}
      </button>
    </div>
  );
}
