import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { installUnsavedInputGuard } from '@/lib/unsavedInput';
import { Dialog, DialogContent, DialogTitle } from '@/ui/Dialog';
import { noDesktop } from './helpers';

afterEach(cleanup);

const unloadAsks = () => {
  const e = new Event('beforeunload', { cancelable: true });
  window.dispatchEvent(e);
  return e.defaultPrevented;
};

describe('unsaved input in a dialog', () => {
  it('text left in one field of an open dialog still asks after another field was emptied', () => {
    noDesktop();
    const off = installUnsavedInputGuard();
    render(
      <Dialog open>
        <DialogContent aria-describedby={undefined}>
          <DialogTitle>New client</DialogTitle>
          <input aria-label="name" />
          <input aria-label="note" />
        </DialogContent>
      </Dialog>,
    );
    fireEvent.input(screen.getByRole('textbox', { name: 'name' }), { target: { value: 'Vera' } });
    fireEvent.input(screen.getByRole('textbox', { name: 'note' }), { target: { value: '' } });
    expect(unloadAsks()).toBe(true);
    fireEvent.input(screen.getByRole('textbox', { name: 'name' }), { target: { value: ' ' } });
    expect(unloadAsks()).toBe(false);
    off();
  });
});
