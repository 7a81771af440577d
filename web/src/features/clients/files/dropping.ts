// Whether a drag over the page carries files.

const FILE_TYPES = ['files', 'public.file-url', 'nsfilenamespboardtype', 'com.apple.pasteboard.promised-file-url'];

export function isFileDrag(dt: Pick<DataTransfer, 'types' | 'items' | 'files'> | null): boolean {
  if (!dt) return false;
  if (dt.files && dt.files.length > 0) return true;
  if (dt.items && Array.from(dt.items).some((i) => i.kind === 'file')) return true;
  return Array.from(dt.types ?? []).some((raw) => {
    const t = raw.trim().toLowerCase();
    return FILE_TYPES.includes(t) || t.includes('file');
  });
}
