// Removing a whole list item with its own tools: focus goes on to the item in its place, the one
// before it, or the list's add button, instead of falling to the page body with the removed item.
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { getStrings } from '@/i18n';
import { ItemTools } from '@/features/website/components/editorFields';

const c = getStrings('en').site.content;

afterEach(cleanup);

/** A list as the block editors draw it: a control before, item boxes with their tools, Add after. */
function List({ keyBy }: { keyBy: 'id' | 'index' }) {
  const [items, setItems] = useState(['a', 'b', 'c']);
  return (
    <div>
      <button type="button">style</button>
      {items.map((name, i) => (
        <div key={keyBy === 'id' ? name : i} data-name={name}>
          <input aria-label={`field ${name}`} />
          <ItemTools c={c} index={i} count={items.length} onMove={() => undefined} onRemove={() => setItems(items.filter((_, j) => j !== i))} />
        </div>
      ))}
      <button type="button">add</button>
    </div>
  );
}

const removeOf = (name: string) => document.querySelector(`[data-name="${name}"] [data-item-remove]`) as HTMLElement;

describe('removing a list item by keyboard', () => {
  it.each(['id', 'index'] as const)('hands focus to the next item, then the one before, then Add (items keyed by %s)', async (keyBy) => {
    render(<List keyBy={keyBy} />);
    const press = (el: HTMLElement) => {
      el.focus();
      fireEvent.click(el);
    };
    press(removeOf('b'));
    await waitFor(() => expect(document.activeElement).toBe(removeOf('c')));
    press(removeOf('c'));
    await waitFor(() => expect(document.activeElement).toBe(removeOf('a')));
    press(removeOf('a'));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'add' })));
  });
});
