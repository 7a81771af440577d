import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { getStrings } from '@/i18n';
import { UploadProgressDialog, type UploadProgressDialogProps } from '@/features/audioImport/components/UploadProgressDialog';

afterEach(cleanup);

function show(over: Partial<UploadProgressDialogProps> = {}) {
  const props: UploadProgressDialogProps = {
    strings: getStrings('en'),
    locale: 'en',
    fileName: 'session.m4a',
    fileBytes: 12_345_678,
    uploadPercent: 50,
    sessionStatus: 'uploading',
    sessionCreatedAtMs: Date.now(),
    defaultName: 'Client 3',
    defaultDate: '2026-12-01',
    submitting: false,
    onSubmit: vi.fn(),
    onCancel: vi.fn(),
    ...over,
  };
  render(<UploadProgressDialog {...props} />);
  return props;
}

describe('upload progress dialog', () => {
  it('shows the file, the stage and the time left, and submits the trimmed name with the date', () => {
    const p = show();
    expect(screen.getByText('session.m4a')).toBeTruthy();
    expect(screen.getByText('12.3 MB')).toBeTruthy();
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('22');
    expect(screen.getByText('Upload').getAttribute('data-state')).toBe('active');
    expect(screen.getByText('About 3 minutes left')).toBeTruthy();
    const name = screen.getByLabelText('Name') as HTMLInputElement;
    expect(document.activeElement).toBe(name);
    fireEvent.change(name, { target: { value: '  Anna  ' } });
    fireEvent.change(screen.getByLabelText('Session date'), { target: { value: '2026-11-28' } });
    fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
    expect(p.onSubmit).toHaveBeenCalledWith({ name: 'Anna', sessionDate: '2026-11-28' });
  });

  it('a slow session says so instead of a time', () => {
    show({ sessionStatus: 'transcribing', sessionCreatedAtMs: Date.now() - 301_000 });
    expect(screen.getByText('Transcript').getAttribute('data-state')).toBe('active');
    expect(screen.getByText('Upload').getAttribute('data-state')).toBe('done');
    expect(screen.getByText(/Taking longer than usual/)).toBeTruthy();
  });

  it.each([
    { submitting: false, cancels: 2 },
    { submitting: true, cancels: 0 },
  ])('Cancel and Escape cancel unless submitting ($submitting)', ({ submitting, cancels }) => {
    const p = show({ submitting });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    expect(p.onCancel).toHaveBeenCalledTimes(cancels);
  });
});
