import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { UploadSessionOverlay, type UploadSessionOverlayProps } from '@/features/audioImport/components/UploadSessionOverlay';
import { fileSizeText, uploadSession, type ImportFile } from '@/features/audioImport/lib/uploadSession';
import type { ImportFileResult } from '@/features/audioImport';

afterEach(cleanup);

const en = getStrings('en').main.upload;
// The dictionaries bind short words with no-break spaces.
const plain = (s: string) => s.replace(/\u00A0/g, ' ');

describe('upload session outcome', () => {
  it('sizes in kilobytes below 1 MiB, else megabytes with one decimal', () => {
    expect(plain(fileSizeText(512_000, en))).toBe('500 KB');
    expect(plain(fileSizeText(1_048_575, en))).toBe('1024 KB');
    expect(plain(fileSizeText(1_048_576, en))).toBe('1.0 MB');
    expect(plain(fileSizeText(12_900_000, en))).toBe('12.3 MB');
  });

  const fail = (reason: string, message?: string): ImportFileResult => ({ ok: false, reason: reason as never, message, sessionId: null, path: null });
  it.each([
    [fail('unsupported_file'), false, 'Upload an mp3, m4a, or wav audio file.'],
    [fail('profile_required', 'therapist_profile_required'), false, 'Finish your profile first.'],
    [fail('not_available', 'function not found'), false, 'Session upload is not available yet.'],
    [fail('create_failed', 'client_not_found'), false, 'client_not_found'],
    [fail('upload_failed'), false, 'Could not upload the session audio.'],
    [fail('no_container'), false, 'Could not upload the session audio.'],
    [{ ok: true, sessionId: 's1', path: '/r/1.mp3', busy: false }, true, 'Session uploaded. Transcript is on the way.'],
    [{ ok: true, sessionId: 's1', path: '/r/1.mp3', busy: true }, true, 'The upload continues in the background — you can close this window.'],
  ] as Array<[ImportFileResult, boolean, string]>)('%o → %s', async (result, ok, text) => {
    const importFile: ImportFile = vi.fn(async () => result);
    const file = new File([new Uint8Array(10)], 'a.mp3', { type: 'audio/mpeg' });
    const o = await uploadSession(importFile, { file, clientId: 'c1', clientKind: 'real' }, en);
    expect({ ok: o.ok, text: plain(o.text) }).toEqual({ ok, text });
    expect(importFile).toHaveBeenCalledWith(expect.objectContaining({ file, clientId: 'c1', clientKind: 'real' }));
  });
});

describe('upload session overlay', () => {
  function show(over: Partial<UploadSessionOverlayProps> = {}) {
    const props: UploadSessionOverlayProps = {
      strings: getStrings('en'),
      open: true,
      onClose: vi.fn(),
      clients: [
        { id: 'c1', displayName: 'Anna' },
        { id: 'c2', displayName: 'Boris' },
      ],
      upload: vi.fn(async () => ({ ok: true, text: 'done', sessionId: 's1' })),
      createClient: vi.fn(async () => 'c9'),
      onOutcome: vi.fn(),
      ...over,
    };
    render(<UploadSessionOverlay {...props} />);
    return props;
  }
  const choose = (bytes: number) => {
    const file = new File([new Uint8Array(bytes)], 'session.m4a', { type: 'audio/mp4' });
    fireEvent.change(screen.getByTestId('upload-overlay-input'), { target: { files: [file] } });
    return file;
  };

  it('keeps the clients closed until a file is chosen, then uploads for the chosen one and closes', async () => {
    let report: (p: number) => void = () => undefined;
    let finish: (v: { ok: boolean; text: string; sessionId: string | null }) => void = () => undefined;
    const p = show({
      upload: vi.fn((_f: File, _c: unknown, onPercent: (p: number) => void) => {
        report = onPercent;
        return new Promise<{ ok: boolean; text: string; sessionId: string | null }>((r) => (finish = r));
      }),
    });
    expect(screen.getByText('Choose an audio file before selecting a client.')).toBeTruthy();
    expect((screen.getByRole('button', { name: /Anna/ }) as HTMLButtonElement).disabled).toBe(true);
    const file = choose(2_500_000);
    expect(screen.getByText('Audio file selected · 2.4 MB')).toBeTruthy();
    expect(screen.getByText('Select the client for this session.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /Boris/ }));
    expect(p.upload).toHaveBeenCalledWith(file, expect.objectContaining({ id: 'c2' }), expect.any(Function));
    act(() => report(37));
    expect(screen.getByRole('status').textContent).toBe('Uploading 37%');
    // A second client cannot start another upload meanwhile.
    expect((screen.getByRole('button', { name: /Anna/ }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => finish({ ok: true, text: 'done', sessionId: 's1' }));
    expect(p.onClose).toHaveBeenCalledTimes(1);
    expect(p.onOutcome).toHaveBeenCalledWith({ ok: true, text: 'done', sessionId: 's1' });
  });

  it('a failed upload stays open with the file, so another client can be tried', async () => {
    const p = show({ upload: vi.fn(async () => ({ ok: false, text: 'Could not upload the session audio.', sessionId: null })) });
    choose(800);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: /Anna/ })));
    expect(p.onClose).not.toHaveBeenCalled();
    expect(p.onOutcome).toHaveBeenCalledWith(expect.objectContaining({ ok: false }));
    expect(screen.getByText('Audio file selected · 1 KB')).toBeTruthy();
    expect((screen.getByRole('button', { name: /Anna/ }) as HTMLButtonElement).disabled).toBe(false);
  });

  it('adds a client by name and uploads for it; a failed creation uploads nothing', async () => {
    const createClient = vi.fn(async (name: string) => (name === 'Nope' ? null : 'c9'));
    const p = show({ createClient });
    choose(4096);
    fireEvent.click(screen.getByRole('button', { name: /^Add\sclient$/ }));
    const name = screen.getByPlaceholderText('Client name');
    fireEvent.change(name, { target: { value: 'Nope' } });
    await act(async () => fireEvent.submit(name.closest('form')!));
    expect(p.upload).not.toHaveBeenCalled();
    fireEvent.change(name, { target: { value: '  Vera ' } });
    await act(async () => fireEvent.submit(name.closest('form')!));
    expect(createClient).toHaveBeenLastCalledWith('Vera');
    expect(p.upload).toHaveBeenCalledWith(expect.any(File), { id: 'c9', displayName: 'Vera' }, expect.any(Function));
  });

  it('a dropped file is taken like a chosen one', () => {
    show();
    const zone = screen.getByText('Drop an mp3, m4a, or wav file here').parentElement!;
    fireEvent.dragOver(zone);
    expect(screen.getByText('Drop the audio file here')).toBeTruthy();
    const file = new File([new Uint8Array(3000)], 'x.wav', { type: 'audio/wav' });
    fireEvent.drop(zone, { dataTransfer: { files: [file] } });
    expect(screen.getByText('Audio file selected · 3 KB')).toBeTruthy();
  });
});
