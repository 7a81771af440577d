import { useState } from 'react';
import { Pause, Play } from 'lucide-react';
import { Button } from '@/ui/Button';
import type { SessionPageStrings } from '@/i18n/locales/en/sessionPage';
import { timeLabel } from '../lib/turns';
import type { Player } from '../lib/usePlayer';

interface Props {
  player: Player;
  url: string | null;
  canPlay: boolean;
  preparing: boolean;
  fallbackTime: number | null;
  strings: SessionPageStrings['player'];
}

/** Play/pause, time, slider, total time and speed in one row of the header. */
export function AudioPlayer({ player, url, canPlay, preparing, fallbackTime, strings }: Props) {
  const [hover, setHover] = useState<number | null>(null);
  const d = player.duration;
  const shown = !canPlay ? 0 : (player.position ?? fallbackTime ?? Math.min(192, Math.max(0, Math.round(0.06 * (d ?? 0)))));
  const label = !canPlay ? (preparing ? strings.preparing : strings.unavailable) : player.playing ? strings.pause : strings.play;
  return (
    <div className="vt-player" data-testid="audio-player">
      {url ? <audio ref={player.audioRef} src={url} preload="metadata" onError={player.onError} /> : null}
      <Button variant="ghost" size="small" aria-label={label} title={label} disabled={!canPlay} onClick={player.toggle} data-testid="player-toggle">
        {player.playing ? <Pause size={16} aria-hidden /> : <Play size={16} aria-hidden />}
      </Button>
      <span className="vt-player-time" data-testid="player-time">
        {timeLabel(shown)}
      </span>
      <span className="vt-player-track">
        <input
          type="range"
          min={0}
          max={d ?? 0}
          step={1}
          value={shown}
          disabled={!canPlay}
          aria-label={strings.position}
          aria-valuetext={timeLabel(shown)}
          onChange={(e) => player.seek(Number(e.target.value))}
          onMouseMove={(e) => {
            if (!d) return;
            const r = e.currentTarget.getBoundingClientRect();
            setHover(Math.round(((e.clientX - r.left) / r.width) * d));
          }}
          onMouseLeave={() => setHover(null)}
        />
        {hover !== null ? <span className="vt-player-hover">{timeLabel(hover)}</span> : null}
      </span>
      <span className="vt-player-total">{d ? timeLabel(d) : strings.noDuration}</span>
      <Button variant="ghost" size="small" aria-label={strings.speed(`${player.rate}×`)} onClick={player.cycleRate} data-testid="player-rate">
        {`${player.rate}×`}
      </Button>
    </div>
  );
}
