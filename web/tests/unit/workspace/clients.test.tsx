// Duplicate detection, the client form's rules and the dialog's create-anyway on a second submit.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { duplicateMessage, findDuplicate } from '@/features/workspace/lib/duplicates';
import { clientSchema, isTelegramName, phonePlaceholder, pronounOption, toE164 } from '@/features/workspace/lib/clientForm';
import { ClientDialog } from '@/features/workspace/components/ClientDialog';
import { getStrings } from '@/i18n';
import type { ClientView } from '@/features/account';

afterEach(cleanup);

const c = (id: string, displayName: string, email: string | null = null) => ({ id, displayName, email });

describe('duplicates', () => {
  const active = [c('a1', 'Anna  Keller', 'anna@x.org'), c('a2', 'Boris')];
  const archived = [c('r1', 'Boris', 'boris@y.org'), c('r2', 'Anna Keller')];
  it.each<[string, string, string | null, [string, string, string[]] | null]>([
    ['case and spaces: archived name wins over active', '  anna   KELLER ', null, ['archived', 'name', ['r2']]],
    ['email wins over name', 'Boris', 'ANNA@x.org ', ['active', 'email', ['a1']]],
    ['archived email', 'Someone', 'boris@y.org', ['archived', 'email', ['r1']]],
    ['active name', 'boris', 'new@z.org', ['archived', 'name', ['r1']]],
    ['nothing', 'Zed', null, null],
  ])('%s', (_n, name, email, want) => {
    const m = findDuplicate(name, email, active, archived);
    expect(m ? [m.kind, m.confidence, m.matchingClients.map((x) => x.id)] : null).toEqual(want);
  });

  it('only active name matches when nothing is archived; several give the count text', () => {
    const m = findDuplicate('boris', null, [c('1', 'Boris'), c('2', 'boris')], []);
    expect(m?.kind).toBe('active');
    expect(duplicateMessage(m!, getStrings('en').main.clients).replace(/\u00a0/g, ' ')).toBe('2 existing clients named boris.');
    expect(m?.key).toBe('active:name:boris:1,2');
  });
});

describe('client form rules', () => {
  it.each([
    ['abcd', false],
    ['abcde', true],
    ['1abcd', false],
    ['@abc_de', true],
    ['https://t.me/abc_de/12', true],
    ['a'.repeat(33), false],
  ])('Telegram %s -> %s', (v, ok) => {
    expect(isTelegramName(v)).toBe(ok);
  });

  it.each<[string, string | null, string | null]>([
    ['+351 912 345 678', null, '+351912345678'],
    ['912 345 678', 'PT', '+351912345678'],
    ['912 345 678', 'XX', null],
    ['+1 (555) 0100', 'US', null],
    ['030 12345678', 'de', '+493012345678'],
  ])('phone %s in %s -> %s', (v, country, want) => {
    expect(toE164(v, country)).toBe(want);
  });

  it('placeholders and pronouns', () => {
    expect(phonePlaceholder(null)).toBe('+1 555 0100');
    expect(phonePlaceholder('PT')).toMatch(/^\+351 /);
    expect(pronounOption('She/Her')).toBe('she_her');
    expect(pronounOption('xe/xem')).toBe('');
  });

  it('requires a name, a well-formed e-mail and each shown contact', () => {
    const t = { nameRequired: 'name', emailInvalid: 'email', contactRequired: (l: string) => `req ${l}`, contactInvalid: (l: string) => `bad ${l}`, labels: { phone: 'Phone', whatsapp: 'WA', telegram: 'TG' } };
    const schema = clientSchema(t, 'PT');
    const r = schema.safeParse({ displayName: ' ', pronounsOption: '', email: 'a b@c.d', activeContactTypes: ['phone', 'telegram'], phone: '', whatsapp: '', telegram: 'abc', manualPatternNotes: '' });
    expect(r.success).toBe(false);
    const msgs = r.success ? [] : r.error.issues.map((i) => i.message);
    expect(msgs).toEqual(['name', 'email', 'req Phone', 'bad TG']);
  });
});

describe('client dialog', () => {
  const view = (id: string, name: string): ClientView => ({
    id, displayName: name, email: null, pronouns: null, startedOn: null, methodOverride: null, manualPatternNotes: null,
    clientUnderRuRegime: false, contacts: [], archivedAt: null, orderPosition: 1024, isDemo: false,
  });

  it('warns about a duplicate first and creates on the second submit with the same match', async () => {
    const onCreate = vi.fn(async () => ({ ok: true, message: 'Client created.', clientId: 'new' }));
    const onClose = vi.fn();
    render(
      <ClientDialog
        strings={getStrings('en')}
        open
        onClose={onClose}
        active={[view('a1', 'Anna Keller')]}
        archived={[]}
        editing={null}
        initialName="anna keller"
        countryCode="PT"
        onCreate={onCreate}
        onUpdate={vi.fn()}
        onOpenExisting={vi.fn()}
        onRestore={vi.fn()}
      />,
    );
    const submit = screen.getByRole('button', { name: /^Add.client$/ });
    fireEvent.click(submit);
    await screen.findByTestId('duplicate-warning');
    expect(onCreate).not.toHaveBeenCalled();
    fireEvent.click(submit);
    await waitFor(() => expect(onCreate).toHaveBeenCalledTimes(1));
    expect(onCreate).toHaveBeenCalledWith(expect.objectContaining({ displayName: 'anna keller', pronouns: null, phone: null }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
  });

  it('keeps the dialog open with the message when creating fails, and stores phones in E.164', async () => {
    const onCreate = vi.fn(async () => ({ ok: false, message: 'Could not save client.' }));
    render(
      <ClientDialog strings={getStrings('en')} open onClose={vi.fn()} active={[]} archived={[]} editing={null} initialName="Zoe" countryCode="PT" onCreate={onCreate} onUpdate={vi.fn()} onOpenExisting={vi.fn()} onRestore={vi.fn()} />,
    );
    fireEvent.click(screen.getByRole('button', { name: /Phone.number/ }));
    fireEvent.change(screen.getByLabelText(/^Phone.number$/), { target: { value: '912 345 678' } });
    fireEvent.click(screen.getByRole('button', { name: /^Add.client$/ }));
    expect(await screen.findByRole('alert')).toBeTruthy();
    expect(screen.getByRole('alert').textContent).toBe('Could not save client.');
    expect(onCreate).toHaveBeenCalledWith(expect.objectContaining({ phone: '+351912345678' }));
  });

  it.each<[string, string | null, 'choose' | 'remove' | 'choose-then-remove', { photo: boolean; removePhoto: boolean }]>([
    ['a chosen photo goes with the new client', null, 'choose', { photo: true, removePhoto: false }],
    ['removing the stored photo says so', 'https://x.example/a.png', 'remove', { photo: false, removePhoto: true }],
    ['a chosen then removed photo is not sent, the stored one is removed', 'https://x.example/a.png', 'choose-then-remove', { photo: false, removePhoto: true }],
  ])('%s', async (_, stored, action, want) => {
    const created = URL.createObjectURL;
    const revoked: string[] = [];
    URL.createObjectURL = () => 'blob:local-1';
    const revoke = URL.revokeObjectURL;
    URL.revokeObjectURL = (u: string) => void revoked.push(u);
    // A small square picture is uploaded as it was chosen.
    vi.stubGlobal('createImageBitmap', async () => ({ width: 64, height: 64, close: () => undefined }));
    try {
      const onCreate = vi.fn(async () => ({ ok: true, message: 'Client created.', clientId: 'n' }));
      const onUpdate = vi.fn(async () => ({ ok: true, message: 'Client updated.' }));
      const editing = stored ? { ...view('e1', 'Zoe'), avatarSrc: stored } : null;
      render(
        <ClientDialog strings={getStrings('en')} open onClose={vi.fn()} active={[]} archived={[]} editing={editing} initialName="Zoe" countryCode="PT" onCreate={onCreate} onUpdate={onUpdate} onOpenExisting={vi.fn()} onRestore={vi.fn()} />,
      );
      const file = new File(['png'], 'me.png', { type: 'image/png' });
      if (action !== 'remove') fireEvent.change(screen.getByLabelText('Photo'), { target: { files: [file] } });
      if (action !== 'choose') fireEvent.click(await screen.findByRole('button', { name: /^Remove.photo$/ }));
      if (action === 'choose-then-remove') expect(revoked).toEqual(['blob:local-1']);
      fireEvent.click(screen.getByRole('button', { name: stored ? /^Save/ : /^Add.client$/ }));
      const call = stored ? onUpdate : onCreate;
      await waitFor(() => expect(call).toHaveBeenCalledTimes(1));
      const input = (call.mock.calls[0] as unknown[]).at(-1) as { photo: File | null; removePhoto: boolean };
      expect({ photo: input.photo === file, removePhoto: input.removePhoto }).toEqual(want);
    } finally {
      URL.createObjectURL = created;
      URL.revokeObjectURL = revoke;
      vi.unstubAllGlobals();
    }
  });

  it('a picture that cannot be read is not uploaded and the client is saved saying so', async () => {
    vi.stubGlobal('createImageBitmap', async () => {
      throw new Error('InvalidStateError');
    });
    try {
      const onCreate = vi.fn(async () => ({ ok: true, message: 'Client created.', clientId: 'n' }));
      render(<ClientDialog strings={getStrings('en')} open onClose={vi.fn()} active={[]} archived={[]} editing={null} initialName="Zoe" countryCode="PT" onCreate={onCreate} onUpdate={vi.fn()} onOpenExisting={vi.fn()} onRestore={vi.fn()} />);
      fireEvent.change(screen.getByLabelText('Photo'), { target: { files: [new File(['heic'], 'me.heic', { type: 'image/heic' })] } });
      fireEvent.click(screen.getByRole('button', { name: /^Add.client$/ }));
      await waitFor(() => expect(onCreate).toHaveBeenCalledTimes(1));
      expect(onCreate).toHaveBeenCalledWith(expect.objectContaining({ photo: null, photoFailed: true }));
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
