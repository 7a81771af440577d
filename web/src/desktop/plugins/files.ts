import { invoke } from '../index';

export interface SaveFilter {
  name: string;
  extensions: string[];
}

/** The native save dialog; the chosen path, or null when the user cancelled. */
export function saveDialog(options: { defaultPath: string; filters: SaveFilter[] }): Promise<string | null> {
  return invoke<string | null>('plugin:dialog|save', { ...options });
}

export function writeTextFile(path: string, text: string): Promise<void> {
  return invoke<void>('plugin:fs|write_text_file', { path, data: text });
}

export function writeBinaryFile(path: string, bytes: Uint8Array): Promise<void> {
  return invoke<void>('plugin:fs|write_file', { path, data: Array.from(bytes) });
}
