export interface RecordingClient {
  id: string;
  label: string;
  avatar: string;
}

export type ClientKind = 'real' | 'demo';

/** A failure of the recording client itself (command failures stay plain strings). */
export class RecordingError extends Error {
  constructor(public readonly code: string) {
    super(code);
    this.name = 'RecordingError';
  }
}
