// Copying text that is still on its way: the write starts inside the user's click, the text follows.

export interface ClipboardLike {
  write?: (items: ClipboardItem[]) => Promise<void>;
  writeText: (text: string) => Promise<void>;
}

export async function copyPending(text: Promise<string>, clipboard: ClipboardLike | null = navigatorClipboard()): Promise<void> {
  if (!clipboard) throw new Error('clipboard_denied');
  if (clipboard.write && typeof ClipboardItem !== 'undefined') {
    try {
      const blob = text.then((t) => new Blob([t], { type: 'text/plain' }));
      await clipboard.write([new ClipboardItem({ 'text/plain': blob })]);
      return;
    } catch {
      /* falls back to plain text below */
    }
  }
  await clipboard.writeText(await text);
}

function navigatorClipboard(): ClipboardLike | null {
  try {
    return typeof navigator !== 'undefined' && navigator.clipboard ? navigator.clipboard : null;
  } catch {
    return null;
  }
}
