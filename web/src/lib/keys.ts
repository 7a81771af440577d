// Keyboard facts the window's shortcuts depend on.

/** Apple keyboards use Command where the others use Control. */
export const isMac = () => typeof navigator !== 'undefined' && /Mac|iPhone|iPad/.test(navigator.platform || navigator.userAgent);

/** Typing in a field keeps the letter keys for the field. */
export const inTextField = (el: Element | null) => !!el && (el.matches('input, textarea, select, [contenteditable="true"]') || !!el.closest('[contenteditable="true"]'));
