// The header's audio player: position, rate and play state around one audio element.
import { useCallback, useEffect, useRef, useState } from 'react';
import { nextRate } from './turns';

export interface Player {
  audioRef: React.RefObject<HTMLAudioElement | null>;
  position: number | null;
  duration: number | null;
  playing: boolean;
  rate: number;
  seek: (seconds: number) => void;
  toggle: () => void;
  playFrom: (seconds: number) => void;
  cycleRate: () => void;
  onError: () => void;
}

export function usePlayer(url: string | null, knownDuration: number | null, refreshUrl: () => void): Player {
  const audioRef = useRef<HTMLAudioElement | null>(null);
  const [position, setPosition] = useState<number | null>(null);
  const [elementDuration, setElementDuration] = useState<number | null>(null);
  const [playing, setPlaying] = useState(false);
  const [rate, setRate] = useState(1);
  const pendingPlay = useRef(false);
  const refreshedFor = useRef<string | null>(null);
  const duration = knownDuration && knownDuration > 0 ? knownDuration : elementDuration;

  const clamp = useCallback((t: number) => Math.round(Math.min(Math.max(0, t), duration ?? Number.POSITIVE_INFINITY)), [duration]);

  const start = useCallback(() => {
    const a = audioRef.current;
    if (!a) return;
    if (a.readyState < 1) {
      pendingPlay.current = true;
      a.load();
      return;
    }
    let from = position ?? 0;
    if (duration && from >= duration - 0.25) from = 0;
    if (Math.abs(a.currentTime - from) > 0.5) a.currentTime = from;
    a.muted = false;
    a.volume = 1;
    a.playbackRate = rate;
    void a.play().catch(() => setPlaying(false));
  }, [position, duration, rate]);

  useEffect(() => {
    const a = audioRef.current;
    if (!a) return;
    const onTime = () => setPosition(clamp(a.currentTime));
    const onMeta = () => {
      if (Number.isFinite(a.duration)) setElementDuration(Math.round(a.duration));
      if (pendingPlay.current) {
        pendingPlay.current = false;
        start();
      }
    };
    const onPlay = () => setPlaying(true);
    const onPause = () => setPlaying(false);
    a.addEventListener('timeupdate', onTime);
    a.addEventListener('loadedmetadata', onMeta);
    a.addEventListener('play', onPlay);
    a.addEventListener('pause', onPause);
    a.addEventListener('ended', onPause);
    return () => {
      a.removeEventListener('timeupdate', onTime);
      a.removeEventListener('loadedmetadata', onMeta);
      a.removeEventListener('play', onPlay);
      a.removeEventListener('pause', onPause);
      a.removeEventListener('ended', onPause);
    };
  }, [clamp, start]);

  // A blob URL that is replaced is let go.
  useEffect(() => {
    return () => {
      if (url?.startsWith('blob:')) URL.revokeObjectURL(url);
    };
  }, [url]);

  const seek = useCallback(
    (seconds: number) => {
      const t = clamp(seconds);
      setPosition(t);
      const a = audioRef.current;
      if (a && a.readyState >= 1) a.currentTime = t;
    },
    [clamp],
  );

  const toggle = useCallback(() => {
    const a = audioRef.current;
    if (!a) return;
    if (!a.paused) a.pause();
    else start();
  }, [start]);

  const playFrom = useCallback(
    (seconds: number) => {
      seek(seconds);
      const a = audioRef.current;
      if (a && a.readyState >= 1) {
        a.playbackRate = rate;
        void a.play().catch(() => setPlaying(false));
      } else if (a) {
        pendingPlay.current = true;
        a.load();
      }
    },
    [seek, rate],
  );

  const cycleRate = useCallback(() => {
    setRate((r) => {
      const n = nextRate(r);
      if (audioRef.current) audioRef.current.playbackRate = n;
      return n;
    });
  }, []);

  const onError = useCallback(() => {
    // One fresh signed URL per URL that failed.
    if (!url || refreshedFor.current === url) return;
    refreshedFor.current = url;
    refreshUrl();
  }, [url, refreshUrl]);

  return { audioRef, position, duration, playing, rate, seek, toggle, playFrom, cycleRate, onError };
}
