import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { getStrings } from '@/i18n';
import { PhotoInput } from '@/features/profile/components/PhotoInput';
import { initials } from '@/ui/Avatar';
import { type Chip, ChipList } from '@/features/profile/components/ChipList';
import { TextArea, TextInput, clampText } from '@/features/profile/components/FieldPieces';
import { ReadOnlyRow } from '@/features/profile/components/ReadOnlyRow';
import { ItemHeader } from '@/features/profile/components/ItemHeader';
import { patchEntry, removeEntry, toggleHidden, toggleValue } from '@/features/profile/lib/listEdits';
import { formatPhone, phoneRegion, phoneToE164 } from '@/features/profile/lib/phone';

const en = getStrings('en').options;
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function motion(reduced: boolean) {
  vi.stubGlobal('matchMedia', (q: string) => ({ matches: reduced && q.includes('reduce'), media: q, addEventListener() {}, removeEventListener() {} }));
}

describe('photo input', () => {
  it.each([
    ['Anna Maria Petrova', 'AP'],
    ['ёлка', 'Ё'],
    ['  ', ''],
    ['Velna (example)', 'VE'],
    ['"Mark" – Lee', 'ML'],
    ['( )', ''],
  ])('initials of %j are %j', (name, out) => expect(initials(name)).toBe(out));

  it('empty: initials and "Upload photo"; an image goes to onPick, anything else is ignored', () => {
    const picked: File[] = [];
    render(<PhotoInput url={null} name="Anna Petrova" texts={en.photoInput} onPick={(f) => picked.push(f)} onRemove={() => undefined} />);
    expect(screen.getByRole('button', { name: 'Upload photo' }).textContent).toBe('AP');
    expect(screen.queryByRole('button', { name: 'Remove photo' })).toBeNull();
    const input = screen.getByTestId('photo-file') as HTMLInputElement;
    expect(input.accept).toBe('image/*');
    const png = new File(['x'], 'a.png', { type: 'image/png' });
    fireEvent.change(input, { target: { files: [new File(['%PDF-'], 'a.pdf', { type: 'application/pdf' })] } });
    fireEvent.change(input, { target: { files: [png] } });
    expect(picked).toEqual([png]);
  });

  it('with a photo: "Replace photo" and a remove button', () => {
    const onRemove = vi.fn();
    render(<PhotoInput url="blob:x" name="Anna" texts={en.photoInput} onPick={() => undefined} onRemove={onRemove} />);
    expect(screen.getByRole('button', { name: 'Replace photo' }).querySelector('img')).not.toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Remove photo' }));
    expect(onRemove).toHaveBeenCalledTimes(1);
  });
});

function Chips({ start, reduced }: { start: Chip[]; reduced: boolean }) {
  motion(reduced);
  const [added, setAdded] = useState(start);
  const pool: Chip[] = [
    { id: 'a', label: 'Anxiety' },
    { id: 'b', label: 'Burnout' },
    { id: 'c', label: 'Couples' },
  ];
  return (
    <ChipList
      added={added}
      suggestions={pool}
      removeLabel={(l) => `Remove ${l}`}
      onRemove={(id) => setAdded((xs) => xs.filter((x) => x.id !== id))}
      onAdd={(id) => setAdded((xs) => [...xs, pool.find((p) => p.id === id)!])}
    />
  );
}

describe('chip list', () => {
  it('suggestions leave once added; a removed chip stays until its exit animation ends', () => {
    render(<Chips start={[{ id: 'a', label: 'Anxiety' }]} reduced={false} />);
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual(['×', '+ Burnout', '+ Couples']);
    fireEvent.click(screen.getByRole('button', { name: '+ Burnout' }));
    expect(screen.getByRole('button', { name: 'Remove Burnout' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Remove Anxiety' }));
    const leaving = screen.getByText('Anxiety').closest('.vt-chip')!;
    expect(leaving.className).toContain('vt-chip-leave');
    expect(screen.getByRole('button', { name: '+ Anxiety' })).toBeTruthy();
    fireEvent.animationEnd(leaving);
    expect(screen.queryByText('Anxiety', { selector: '.vt-chip-label' })).toBeNull();
    // Taken back before it finished leaving: shown once, as an added chip.
    fireEvent.click(screen.getByRole('button', { name: 'Remove Burnout' }));
    fireEvent.click(screen.getByRole('button', { name: '+ Burnout' }));
    expect(screen.getAllByText('Burnout')).toHaveLength(1);
    expect(screen.getByText('Burnout').closest('.vt-chip')!.className).not.toContain('vt-chip-leave');
  });

  it('with reduced motion chips go at once and nothing animates', () => {
    const { container } = render(<Chips start={[{ id: 'a', label: 'Anxiety' }]} reduced />);
    fireEvent.click(screen.getByRole('button', { name: 'Remove Anxiety' }));
    expect(screen.queryByText('Anxiety', { selector: '.vt-chip-label' })).toBeNull();
    expect(container.querySelector('.vt-chip-enter, .vt-chip-leave')).toBeNull();
    expect((container.firstChild as HTMLElement).style.transition).toBe('');
  });
});

describe('text inputs', () => {
  it('keep to their limit counting characters, also for pasted text and emoji', () => {
    expect(clampText('ab😀cd', 3)).toBe('ab😀');
    const seen: string[] = [];
    render(
      <>
        <TextInput label="Tagline" hint="Shown under your name" value="" limit={5} onChange={(v) => seen.push(v)} ghost />
        <TextArea label="About" value="" limit={4} onChange={(v) => seen.push(v)} />
      </>,
    );
    const input = screen.getByLabelText('Tagline') as HTMLInputElement;
    expect(input.className).toContain('vt-input-ghost');
    expect(screen.getByText('Shown under your name')).toBeTruthy();
    fireEvent.change(input, { target: { value: 'too long text' } });
    fireEvent.change(screen.getByLabelText('About'), { target: { value: '😀😀😀😀😀' } });
    expect(seen).toEqual(['too l', '😀😀😀😀']);
  });
});

describe('read-only row and item header', () => {
  it('the row shows its value or chips and leads to its section', () => {
    const opened: string[] = [];
    expect(en.readOnlyRow.account.replace(/\s/g, ' ')).toBe('Change in Account');
    const { rerender } = render(<ReadOnlyRow label="City" value="Lisbon" section="account" linkLabel={en.readOnlyRow.account} onOpen={(s) => opened.push(s)} />);
    expect(screen.getByText('Lisbon')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: en.readOnlyRow.account }));
    rerender(<ReadOnlyRow label="Formats" chips={['Online', 'Office']} value="x" section="schedule" linkLabel={en.readOnlyRow.schedule} onOpen={(s) => opened.push(s)} />);
    expect(screen.queryByText('x')).toBeNull();
    expect(screen.getAllByText(/Online|Office/)).toHaveLength(2);
    fireEvent.click(screen.getByRole('button', { name: en.readOnlyRow.schedule }));
    expect(opened).toEqual(['account', 'schedule']);
  });

  it('the header switches between hide and show and removes', () => {
    const calls: string[] = [];
    const { rerender } = render(<ItemHeader title="MSc" texts={en.itemHeader} onToggleHidden={() => calls.push('t')} onRemove={() => calls.push('r')} />);
    fireEvent.click(screen.getByRole('button', { name: 'Hide' }));
    rerender(<ItemHeader title="MSc" hidden texts={en.itemHeader} onToggleHidden={() => calls.push('t')} onRemove={() => calls.push('r')} />);
    expect(screen.getByRole('button', { name: 'Show' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(calls).toEqual(['t', 'r']);
  });
});

describe('list edits', () => {
  it('patch, remove and toggle leave the original list alone', () => {
    type Entry = { id: string; title: string; hidden?: boolean };
    const list: readonly Entry[] = Object.freeze([Object.freeze<Entry>({ id: '1', title: 'a' }), Object.freeze<Entry>({ id: '2', title: 'b', hidden: true })]);
    expect(patchEntry(list, '2', { title: 'B' })).toEqual([{ id: '1', title: 'a' }, { id: '2', title: 'B', hidden: true }]);
    expect(removeEntry(list, '1')).toEqual([{ id: '2', title: 'b', hidden: true }]);
    expect(toggleHidden(list, '2')[1].hidden).toBe(false);
    expect(toggleHidden(list, '1')[0].hidden).toBe(true);
    expect(toggleValue(['x', 'y'], 'x')).toEqual(['y']);
    expect(toggleValue(['y'], 'x')).toEqual(['y', 'x']);
  });
});

describe('phone numbers', () => {
  it.each([
    ['+7 (912) 345-67-89', null, '+79123456789'],
    ['8 912 345 67 89', 'ru', '+79123456789'],
    ['030 1234567', 'DE', '+49301234567'],
    ['(201) 555-0123', 'US', '+12015550123'],
    ['030 1234567', 'XX', null],
    ['030 1234567', null, null],
    ['+7 912', 'RU', null],
    ['call me', 'RU', null],
    ['', 'RU', null],
  ])('%j with country %j is %j', (typed, country, e164) => expect(phoneToE164(typed, country)).toBe(e164));

  it('regions are two known letters; stored numbers read nationally at home, internationally abroad', () => {
    expect(phoneRegion(' pt ')).toBe('PT');
    expect(phoneRegion('ZZ')).toBeUndefined();
    expect(phoneRegion('RUS')).toBeUndefined();
    expect(formatPhone('+49301234567', 'DE')).toBe('030 1234567');
    expect(formatPhone('+49301234567', 'RU')).toBe('+49 30 1234567');
    expect(formatPhone('garbage')).toBe('garbage');
  });
});
