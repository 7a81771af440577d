// A list of site photos (personal, office; one diploma scan or cover): upload with placeholders,
// order, remove, the list's limit and the supported types.
import { ArrowLeft, ArrowRight, ImagePlus, Trash2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { Strings } from '@/i18n';
import { Button } from '@/ui/Button';
import { moveItem } from '../lib/editing';
import { PHOTO_ACCEPT, pickPhotos, withUploaded } from '../lib/photoList';
import type { PhotoStore } from '../lib/photoStore';
import type { PhotoFolder } from '../lib/photos';
import { SITE_URL_CHECK_MS } from '../lib/signedUrls';
import { moveButton, useFocusLater } from './editorFields';

export interface PhotoListProps {
  strings: Strings;
  label: string;
  paths: readonly string[];
  max: number;
  onChange: (paths: string[]) => void;
  store: PhotoStore;
  /** The storage folder of the list's photos; the site's own folder when not given. */
  folder?: PhotoFolder;
  testId?: string;
}

function PhotoThumb({ path, local, store, alt }: { path: string; local: string | undefined; store: PhotoStore; alt: string }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    const load = () =>
      void store.url(path).then(
        (u) => {
          if (live && u) setUrl(u);
        },
        () => undefined, // the local preview or the empty tile stays; the next check tries again
      );
    load();
    const timer = setInterval(load, SITE_URL_CHECK_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [path, store]);
  const src = url ?? local;
  return src ? <img className="vt-site-photo-img" src={src} alt={alt} /> : <span className="vt-site-photo-img" aria-label={alt} role="img" />;
}

export function PhotoList({ strings, label, paths, max, onChange, store, folder, testId }: PhotoListProps) {
  const c = strings.site.content.photos;
  const input = useRef<HTMLInputElement>(null);
  const [pending, setPending] = useState(0);
  const [problem, setProblem] = useState<string | null>(null);
  const [local, setLocal] = useState<ReadonlyMap<string, string>>(new Map());
  // Uploads finish after later edits; they join the list as it is then, through the newest setter.
  const latest = useRef({ paths, onChange });
  latest.current = { paths, onChange };
  const objectUrls = useRef<string[]>([]);
  useEffect(() => () => objectUrls.current.forEach((u) => URL.revokeObjectURL(u)), []);

  const root = useRef<HTMLDivElement>(null);
  const later = useFocusLater();
  const row = (path: string) => [...(root.current?.querySelectorAll('[data-path]') ?? [])].find((el) => el.getAttribute('data-path') === path);
  const move = (i: number, dir: 'back' | 'forward') => {
    const path = paths[i];
    later(() => moveButton(row(path), dir));
    onChange(moveItem(paths, i, dir === 'back' ? i - 1 : i + 1));
  };
  // Focus goes to the photo that takes the removed one's place, the one before it, or Add.
  const remove = (i: number) => {
    const next = paths.filter((_, j) => j !== i);
    const heir = next[Math.min(i, next.length - 1)];
    later(() => (heir === undefined ? null : row(heir)?.querySelector<HTMLElement>('[data-remove]')) ?? root.current?.querySelector<HTMLElement>('[data-add]'));
    onChange(next);
  };

  const room = max - paths.length - pending;
  const choose = async (files: File[]) => {
    const pick = pickPhotos(files, room);
    setProblem(pick.wrongType ? strings.site.content.reviews.wrongType : null);
    if (pick.take.length === 0) return;
    setPending((n) => n + pick.take.length);
    const stored = await Promise.all(
      pick.take.map(async (file) => {
        const path = await store.upload(file, folder).catch(() => null);
        if (path) {
          const preview = URL.createObjectURL(file);
          objectUrls.current.push(preview);
          setLocal((m) => new Map(m).set(path, preview));
        }
        return path;
      }),
    );
    setPending((n) => n - pick.take.length);
    if (stored.includes(null)) setProblem(strings.site.editor.saveFailed);
    const now = latest.current;
    const next = withUploaded(now.paths, stored, max);
    if (next.length !== now.paths.length) now.onChange(next);
  };

  return (
    <div className="vt-site-photos" data-testid={testId} ref={root}>
      <span className="vt-site-label">
        {label} <span className="vt-site-photos-count">{c.count(paths.length, max)}</span>
      </span>
      <ul className="vt-site-photo-grid">
        {paths.map((path, i) => (
          <li key={path} className="vt-site-photo" data-testid="site-photo" data-path={path}>
            <PhotoThumb path={path} local={local.get(path)} store={store} alt={c.photo(i + 1)} />
            <div className="vt-site-photo-tools">
              {max > 1 ? (
                <>
                  <Button size="small" variant="ghost" aria-label={strings.site.content.moveLeft} disabled={i === 0} onClick={() => move(i, 'back')} data-move="back">
                    <ArrowLeft size={14} aria-hidden="true" />
                  </Button>
                  <Button size="small" variant="ghost" aria-label={strings.site.content.moveRight} disabled={i === paths.length - 1} onClick={() => move(i, 'forward')} data-move="forward">
                    <ArrowRight size={14} aria-hidden="true" />
                  </Button>
                </>
              ) : null}
              <Button size="small" variant="ghost" aria-label={strings.site.content.remove} onClick={() => remove(i)} data-remove="">
                <Trash2 size={14} aria-hidden="true" />
              </Button>
            </div>
          </li>
        ))}
        {Array.from({ length: pending }, (_, i) => (
          <li key={`pending-${i}`} className="vt-site-photo" data-testid="site-photo-pending" aria-busy="true">
            <span className="vt-site-photo-img vt-skeleton" aria-label={c.uploading} role="img" />
          </li>
        ))}
      </ul>
      {room > 0 ? (
        <Button size="small" variant="outline" onClick={() => input.current?.click()} data-testid={testId ? `${testId}-add` : undefined} data-add="">
          <ImagePlus size={14} aria-hidden="true" /> {max > 1 ? c.add : c.addOne}
        </Button>
      ) : null}
      <input
        ref={input}
        type="file"
        hidden
        multiple={max > 1}
        accept={PHOTO_ACCEPT}
        data-testid={testId ? `${testId}-input` : undefined}
        onChange={(e) => {
          const files = [...(e.target.files ?? [])];
          e.target.value = '';
          void choose(files);
        }}
      />
      {problem ? (
        <p className="vt-field-error" role="alert" data-testid="site-photo-problem">
          {problem}
        </p>
      ) : null}
    </div>
  );
}
