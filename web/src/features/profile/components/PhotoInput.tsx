// A round photo button: opens a chooser for images, shows the initials while there is no photo,
// and carries a small remove button once there is one.
import { useRef } from 'react';
import { initials } from '@/ui/Avatar';

export interface PhotoInputTexts {
  upload: string;
  replace: string;
  remove: string;
}

export function PhotoInput(props: {
  url: string | null;
  name: string;
  texts: PhotoInputTexts;
  size?: number;
  busy?: boolean;
  disabled?: boolean;
  onPick: (file: File) => void;
  onRemove: () => void;
}) {
  const { url, name, texts, size = 72, busy, disabled, onPick, onRemove } = props;
  const input = useRef<HTMLInputElement>(null);
  const tip = url ? texts.replace : texts.upload;
  return (
    <span className="vt-photo-input" style={{ width: size, height: size }}>
      <button
        type="button"
        className="vt-photo-button"
        title={tip}
        aria-label={tip}
        aria-busy={busy || undefined}
        disabled={disabled || busy}
        onClick={() => input.current?.click()}
      >
        {url ? <img src={url} alt="" width={size} height={size} /> : <span className="vt-avatar" aria-hidden="true">{initials(name)}</span>}
      </button>
      {url ? (
        <button type="button" className="vt-photo-remove" title={texts.remove} aria-label={texts.remove} disabled={disabled || busy} onClick={onRemove}>
          ×
        </button>
      ) : null}
      <input
        ref={input}
        type="file"
        accept="image/*"
        hidden
        data-testid="photo-file"
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = '';
          // The chooser's filter is only a hint; anything that is not an image is ignored.
          if (file && file.type.startsWith('image/')) onPick(file);
        }}
      />
    </span>
  );
}
