// The recording control bar: pulsing dot, clock, level meter, the end question's slot, pause and stop.
import type { ReactNode } from 'react';
import { Pause, Play, Square } from 'lucide-react';
import { Button } from '@/ui/Button';
import { Digits } from '@/ui/Digits';
import { LevelMeter } from './LevelMeter';

export interface ControlBarProps {
  elapsed: string;
  paused: boolean;
  busy?: boolean;
  stopping?: boolean;
  onTogglePause: () => void;
  onStop: () => void;
  /** The end-recording question, when one is asked. */
  question?: ReactNode;
  texts: { pause: string; resume: string; stop: string; level: string };
}

export function ControlBar({ elapsed, paused, busy, stopping, onTogglePause, onStop, question, texts }: ControlBarProps) {
  return (
    <div className="vt-control-bar" data-paused={paused ? 'true' : 'false'} data-testid="control-bar">
      <span className="vt-control-dot" aria-hidden="true" />
      <Digits value={elapsed} testId="control-clock" />
      <LevelMeter paused={paused} label={texts.level} />
      <div className="vt-control-question">{question}</div>
      <Button variant="outline" onClick={onTogglePause} disabled={busy || stopping} data-testid="control-pause">
        {paused ? <Play size={16} aria-hidden="true" /> : <Pause size={16} aria-hidden="true" />}
        {paused ? texts.resume : texts.pause}
      </Button>
      <Button onClick={onStop} disabled={stopping} data-testid="control-stop" className="vt-control-stop">
        <Square size={14} aria-hidden="true" />
        {texts.stop}
      </Button>
    </div>
  );
}
