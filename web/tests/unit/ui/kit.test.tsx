// The UI kit's promises: buttons that never submit by accident, dialogs that hold and hand back focus,
// menus driven by the keyboard, fields whose errors are linked to their controls.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { Button } from '@/ui/Button';
import { Dialog, DialogContent, DialogDescription, DialogTitle, DialogTrigger } from '@/ui/Dialog';
import { AlertDialog, AlertDialogCancel, AlertDialogContent, AlertDialogDescription, AlertDialogTitle } from '@/ui/AlertDialog';
import { Sheet, SheetContent } from '@/ui/Sheet';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '@/ui/DropdownMenu';
import { Field, FieldControl } from '@/ui/Field';
import { Switch } from '@/ui/Switch';
import { Tabs, TabsContent, TabsList, TabsTrigger } from '@/ui/Tabs';
import { Avatar } from '@/ui/Avatar';
import { RadioChips } from '@/ui/RadioChips';

afterEach(cleanup);

describe('button', () => {
  it('is type="button" unless told, carries its variant as data and takes the caller\'s class last', () => {
    const onSubmit = vi.fn((e: { preventDefault: () => void }) => e.preventDefault());
    render(
      <form onSubmit={onSubmit}>
        <Button variant="ghost" size="small" className="extra" aria-label="plain">
          x
        </Button>
        <Button type="submit">send</Button>
      </form>,
    );
    const plain = screen.getByRole('button', { name: 'plain' });
    expect(plain.getAttribute('type')).toBe('button');
    expect(plain.dataset.variant).toBe('ghost');
    expect(plain.dataset.size).toBe('small');
    expect(plain.className).toBe('vt-button vt-button-ghost vt-button-small extra');
    fireEvent.click(plain);
    expect(onSubmit).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'send' }));
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });

  it('gives its look to a link with asChild', () => {
    render(
      <Button variant="outline" asChild>
        <a href="/help">help</a>
      </Button>,
    );
    const link = screen.getByRole('link', { name: 'help' });
    expect(link.className).toBe('vt-button vt-button-outline');
    expect(link.hasAttribute('type')).toBe(false);
  });
});

function DialogProbe() {
  return (
    <>
      <button type="button">before</button>
      <Dialog>
        <DialogTrigger asChild>
          <Button>open</Button>
        </DialogTrigger>
        <DialogContent>
          <DialogTitle>Settings</DialogTitle>
          <DialogDescription>Change them here.</DialogDescription>
          <Button>first</Button>
          <Button>last</Button>
        </DialogContent>
      </Dialog>
    </>
  );
}

describe('dialog', () => {
  it('is named and described by its title and text, keeps Tab inside, closes on Escape and returns focus', async () => {
    render(<DialogProbe />);
    const trigger = screen.getByRole('button', { name: 'open' });
    trigger.focus();
    fireEvent.click(trigger);
    const dialog = screen.getByRole('dialog', { name: 'Settings' });
    expect(dialog.getAttribute('aria-describedby')).toBe(screen.getByText('Change them here.').id);
    expect(dialog.contains(document.activeElement)).toBe(true);
    // Tab from the last control wraps to the first one inside, never out to the page.
    screen.getByRole('button', { name: 'last' }).focus();
    fireEvent.keyDown(document.activeElement as Element, { key: 'Tab' });
    expect(dialog.contains(document.activeElement)).toBe(true);
    // Everything behind the dialog is hidden from assistive technology while it is open.
    expect(screen.queryByRole('button', { name: 'before' })).toBeNull();
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(trigger));
  });
});

describe('dialogs opened from state', () => {
  // No Trigger: the dialog opens from a button's handler, as settings cards and editors do.
  const kinds = [
    ['dialog', (open: boolean, close: () => void) => (
      <Dialog open={open} onOpenChange={(o) => !o && close()}>
        <DialogContent aria-describedby={undefined}>
          <DialogTitle>Link</DialogTitle>
          <Button>inside</Button>
        </DialogContent>
      </Dialog>
    )],
    ['alert dialog', (open: boolean, close: () => void) => (
      <AlertDialog open={open} onOpenChange={(o) => !o && close()}>
        <AlertDialogContent aria-describedby={undefined}>
          <AlertDialogTitle>Link</AlertDialogTitle>
          <AlertDialogCancel asChild>
            <Button>inside</Button>
          </AlertDialogCancel>
        </AlertDialogContent>
      </AlertDialog>
    )],
    ['sheet', (open: boolean, close: () => void) => (
      <Sheet open={open} onOpenChange={(o) => !o && close()}>
        <SheetContent aria-describedby={undefined}>
          <DialogTitle>Link</DialogTitle>
          <Button>inside</Button>
        </SheetContent>
      </Sheet>
    )],
  ] as const;
  it.each(kinds)('a %s gives focus back to the button that opened it on Escape', async (_, view) => {
    function Probe() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <Button onClick={() => setOpen(true)}>get link</Button>
          {view(open, () => setOpen(false))}
        </>
      );
    }
    render(<Probe />);
    const opener = screen.getByRole('button', { name: 'get link' });
    opener.focus();
    fireEvent.click(opener);
    await waitFor(() => expect(document.activeElement?.closest('[role="dialog"], [role="alertdialog"]')).not.toBeNull());
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByRole('button', { name: 'inside' })).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(opener));
  });
});

describe('dialog whose opener goes away', () => {
  // A toast's button opens the dialog and leaves with the toast; focus needs somewhere to go.
  it.each([
    ['the opener, while it is still there', true, true, 'open'],
    ['the fallback, once the opener is gone', false, true, 'input'],
    ['the page body without a fallback', false, false, null],
  ] as const)('on close focus goes to %s', async (_, keep, withFallback, expected) => {
    function Probe() {
      const [open, setOpen] = useState(false);
      const [opener, setOpener] = useState(true);
      return (
        <>
          <input aria-label="input" id="fallback" />
          {opener ? <Button onClick={() => (setOpen(true), setOpener(keep))}>open</Button> : null}
          <Dialog open={open} onOpenChange={(o) => !o && setOpen(false)}>
            <DialogContent aria-describedby={undefined} focusAfter={withFallback ? () => document.getElementById('fallback') : undefined}>
              <DialogTitle>Question</DialogTitle>
              <Button>inside</Button>
            </DialogContent>
          </Dialog>
        </>
      );
    }
    render(<Probe />);
    const opener = screen.getByRole('button', { name: 'open' });
    opener.focus();
    fireEvent.click(opener);
    await waitFor(() => expect(document.activeElement?.closest('[role="dialog"]')).not.toBeNull());
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    await waitFor(() => expect(screen.queryByRole('button', { name: 'inside' })).toBeNull());
    if (expected) await waitFor(() => expect(document.activeElement).toBe(screen.getByRole(expected === 'open' ? 'button' : 'textbox', { name: expected })));
    else await waitFor(() => expect(document.activeElement).toBe(document.body));
  });
});

describe('alert dialog', () => {
  it('ignores a press outside; Escape is an answer', () => {
    function Probe({ onAnswer }: { onAnswer: () => void }) {
      const [open, setOpen] = useState(true);
      return (
        <AlertDialog
          open={open}
          onOpenChange={(o) => {
            setOpen(o);
            if (!o) onAnswer();
          }}
        >
          <AlertDialogContent>
            <AlertDialogTitle>Delete?</AlertDialogTitle>
            <AlertDialogDescription>It cannot be undone.</AlertDialogDescription>
            <Button>keep</Button>
          </AlertDialogContent>
        </AlertDialog>
      );
    }
    const onAnswer = vi.fn();
    render(<Probe onAnswer={onAnswer} />);
    const dialog = screen.getByRole('alertdialog', { name: 'Delete?' });
    fireEvent.pointerDown(dialog.parentElement as HTMLElement);
    expect(screen.getByRole('alertdialog')).toBeTruthy();
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    expect(onAnswer).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });
});

describe('dropdown menu', () => {
  it('opens on Enter with the first item focused, arrows move, Escape closes back to the trigger', async () => {
    const chosen: string[] = [];
    render(
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button>actions</Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent>
          <DropdownMenuItem onSelect={() => chosen.push('rename')}>Rename</DropdownMenuItem>
          <DropdownMenuItem disabled>Move</DropdownMenuItem>
          <DropdownMenuItem onSelect={() => chosen.push('delete')}>Delete</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>,
    );
    const trigger = screen.getByRole('button', { name: 'actions' });
    trigger.focus();
    fireEvent.keyDown(trigger, { key: 'Enter' });
    expect(document.activeElement).toBe(screen.getByRole('menuitem', { name: 'Rename' }));
    // The disabled item is skipped.
    fireEvent.keyDown(document.activeElement as Element, { key: 'ArrowDown' });
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('menuitem', { name: 'Delete' })));
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(trigger));
    expect(chosen).toEqual([]);
    fireEvent.keyDown(trigger, { key: 'Enter' });
    fireEvent.click(screen.getByRole('menuitem', { name: 'Delete' }));
    expect(chosen).toEqual(['delete']);
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

describe('field', () => {
  it('labels its control and links the hint and the error, marking it invalid only with an error', () => {
    const { rerender } = render(
      <Field label="Email" hint="We never share it.">
        <FieldControl>
          <input />
        </FieldControl>
      </Field>,
    );
    const input = screen.getByRole('textbox', { name: 'Email' });
    expect(input.getAttribute('aria-describedby')).toBe(screen.getByText('We never share it.').id);
    expect(input.hasAttribute('aria-invalid')).toBe(false);
    rerender(
      <Field label="Email" hint="We never share it." error="Enter a valid address.">
        <FieldControl>
          <input />
        </FieldControl>
      </Field>,
    );
    const ids = (input.getAttribute('aria-describedby') ?? '').split(' ');
    expect(ids).toEqual([screen.getByText('We never share it.').id, screen.getByText('Enter a valid address.').id]);
    expect(input.getAttribute('aria-invalid')).toBe('true');
  });
});

describe('switch and tabs', () => {
  it('a switch toggles on click; tabs follow the arrow keys', async () => {
    const onChecked = vi.fn();
    render(
      <>
        <Switch aria-label="Dark" onCheckedChange={onChecked} />
        <Tabs defaultValue="a">
          <TabsList aria-label="Views">
            <TabsTrigger value="a">A</TabsTrigger>
            <TabsTrigger value="b">B</TabsTrigger>
          </TabsList>
          <TabsContent value="a">panel a</TabsContent>
          <TabsContent value="b">panel b</TabsContent>
        </Tabs>
      </>,
    );
    fireEvent.click(screen.getByRole('switch', { name: 'Dark' }));
    expect(onChecked).toHaveBeenCalledWith(true);
    expect(screen.getByRole('switch').getAttribute('aria-checked')).toBe('true');
    const a = screen.getByRole('tab', { name: 'A' });
    a.focus();
    fireEvent.keyDown(a, { key: 'ArrowRight' });
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('tab', { name: 'B' })));
    await waitFor(() => expect(screen.getByRole('tabpanel').textContent).toBe('panel b'));
  });
});

describe('radio chips', () => {
  function Host({ onChange }: { onChange: (v: string) => void }) {
    const [value, setValue] = useState('sepa');
    return (
      <RadioChips
        label="Where to pay"
        value={value}
        options={['wise', 'paypal', 'sepa'].map((v) => ({ value: v, label: v.toUpperCase() }))}
        onChange={(v) => {
          onChange(v);
          setValue(v);
        }}
      />
    );
  }

  it('is one tab stop on the chosen chip; arrows (wrapping), Home and End move the choice and focus', () => {
    const onChange = vi.fn();
    render(<Host onChange={onChange} />);
    const group = screen.getByRole('radiogroup', { name: 'Where to pay' });
    expect(screen.getAllByRole('radio').map((r) => r.tabIndex)).toEqual([-1, -1, 0]);
    expect(screen.getByRole('radio', { checked: true }).textContent).toBe('SEPA');
    for (const key of ['ArrowRight', 'ArrowLeft', 'ArrowUp', 'Home', 'End', 'a']) fireEvent.keyDown(group, { key });
    expect(onChange.mock.calls.map((c) => c[0])).toEqual(['wise', 'sepa', 'paypal', 'wise', 'sepa']);
    expect(document.activeElement).toBe(screen.getByRole('radio', { name: 'SEPA' }));
    fireEvent.click(screen.getByRole('radio', { name: 'PAYPAL' }));
    expect(screen.getAllByRole('radio').map((r) => r.getAttribute('aria-checked'))).toEqual(['false', 'true', 'false']);
    expect(screen.getAllByRole('radio').map((r) => r.tabIndex)).toEqual([-1, 0, -1]);
  });
});

describe('avatar', () => {
  it('shows the initials of the first and last word on the colour of its key', () => {
    const { container } = render(<Avatar name="Anna Maria Petrova" colorKey="client-1" size={24} />);
    const el = container.querySelector('.vt-avatar') as HTMLElement;
    expect(el.textContent).toBe('AP');
    const other = render(<Avatar name="Anna Maria Petrova" colorKey="client-2" size={24} />).container.querySelector('.vt-avatar') as HTMLElement;
    expect(other.dataset.hue).not.toBe(el.dataset.hue);
  });
});
