// The Content tab: the profile card (tagline, contacts, booking button), the added blocks with
// their switches, order and editors, the "Add block" picker and the tip card.
import { DndContext, type DragEndEvent, KeyboardSensor, PointerSensor, closestCenter, useSensor, useSensors } from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { ArrowDown, ArrowUp, ChevronDown, ChevronRight, Plus } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import type { Strings } from '@/i18n';
import { showToast } from '@/lib/toast';
import { Button } from '@/ui/Button';
import { Dialog, DialogContent, DialogTitle } from '@/ui/Dialog';
import { Field, FieldControl } from '@/ui/Field';
import { Switch } from '@/ui/Switch';
import { type BlockId, pickerOrder } from '../lib/blocks';
import { needsFilling } from '../lib/content';
import { type BookMode, type SiteContent, type SiteSettings, type SocialType, isShown } from '../lib/document';
import { addBlock, moveBlock, removeBlock, toggleBlock } from '../lib/editing';
import { checkLink } from '../lib/links';
import { socialChips } from '../lib/socials';
import { currentTip } from '../lib/tips';
import { BlockEditor, type EditorContext } from './BlockEditors';
import { useFocusLater } from './editorFields';

export interface ContentTabProps {
  strings: Strings;
  doc: SiteSettings;
  onChange: (doc: SiteSettings) => void;
  ctx: EditorContext;
  /** The therapist as the card shows them. */
  name: string;
  details: string;
  suggestedSocials: SocialType[];
  /** Whether a booking link exists; null while unknown. */
  hasBookingLink: boolean | null;
  dismissedTips: ReadonlySet<string>;
  onDismissTip: (id: BlockId) => void;
  onTurnOnSchedule?: () => void;
  reviewSettings?: ReactNode;
  onEvent?: (name: string, props: Record<string, unknown>) => void;
}

// Hue of each block's icon.
const HUE: Record<BlockId, number> = {
  about: 210, video: 0, req: 25, prices: 140, edu: 265, approach: 45, process: 190, faq: 230, blog: 200,
  groups: 290, projects: 100, personal: 55, office: 165, reviews: 315, colleagues: 120, crisis: 345,
};

function BlockIcon({ id }: { id: BlockId }) {
  return <span className="vt-site-block-icon" style={{ background: `oklch(0.72 0.12 ${HUE[id]})` }} aria-hidden="true" />;
}

/** A block row that moves by dragging its icon (pointer or keyboard). */
function SortableRow({ id, label, children }: { id: BlockId; label: string; children: (handle: ReactNode) => ReactNode }) {
  const sort = useSortable({ id });
  const handle = (
    <button type="button" className="vt-site-block-handle" aria-label={label} {...sort.attributes} {...sort.listeners} data-testid={`site-drag-${id}`}>
      <BlockIcon id={id} />
    </button>
  );
  return (
    <li ref={sort.setNodeRef} style={{ transform: CSS.Transform.toString(sort.transform), transition: sort.transition }} className="vt-site-block" data-testid={`site-block-${id}`} data-dragging={sort.isDragging || undefined}>
      {children(handle)}
    </li>
  );
}

export function ContentTab(p: ContentTabProps) {
  const c = p.strings.site.content;
  const { doc } = p;
  const [open, setOpen] = useState<BlockId | null>(null);
  const [picker, setPicker] = useState(false);
  const setV = (patch: Partial<SiteContent>) => p.onChange({ ...doc, v: { ...doc.v, ...patch } });
  const addCtx = { defaultFaq: p.strings.siteDraft.faq.map((f) => ({ ...f, on: true })), currencySymbol: p.ctx.currencies[0] ?? '' };

  const add = (id: BlockId, via: 'picker' | 'tip') => {
    setPicker(false);
    if (doc.added.includes(id)) return setOpen(id);
    p.onChange(addBlock(doc, id, addCtx));
    setOpen(id);
    showToast({ key: 'site-block', message: c.blockAdded, color: 'positive' });
    p.onEvent?.('site_block_added', { block: id, via });
  };
  const later = useFocusLater();
  // The removed block's button goes with it: focus moves to the block in its place, the one before
  // it, or Add a block.
  const remove = (id: BlockId) => {
    const i = doc.added.indexOf(id);
    const rest = doc.added.filter((x) => x !== id);
    const heir = rest[Math.min(i, rest.length - 1)];
    later(() => (heir ? document.querySelector<HTMLElement>(`[data-testid="site-block-${heir}"] .vt-site-block-head`) : null) ?? document.querySelector<HTMLElement>('[data-testid="site-add-block"]'));
    p.onChange(removeBlock(doc, id));
    setOpen(null);
    showToast({ key: 'site-block', message: c.blockRemoved });
    p.onEvent?.('site_block_removed', { block: id });
  };
  const toggle = (id: BlockId, on: boolean) => {
    p.onChange(toggleBlock(doc, id, on));
    if (on) setOpen(id);
    p.onEvent?.('site_block_toggled', { block: id, on });
  };
  const tip = currentTip(doc, p.dismissedTips);
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 4 } }), useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }));
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (!over || active.id === over.id) return;
    p.onChange(moveBlock(doc, doc.added.indexOf(active.id as BlockId), doc.added.indexOf(over.id as BlockId)));
  };

  return (
    <div className="vt-site-content" data-testid="site-content">
      <ProfileCard {...p} setV={setV} />
      {tip ? (
        <section className="vt-site-tip" data-testid="site-tip" data-block={tip}>
          <span className="vt-site-label">{c.tipLabel}</span>
          <h3 className="vt-site-card-title">{c.blocks[tip].title}</h3>
          <p>{c.tips[tip as keyof typeof c.tips]}</p>
          <div className="vt-site-actions">
            <Button size="small" onClick={() => add(tip, 'tip')}>
              {c.tipAdd}
            </Button>
            <Button size="small" variant="ghost" onClick={() => p.onDismissTip(tip)}>
              {c.tipDismiss}
            </Button>
          </div>
        </section>
      ) : null}
      {doc.added.length === 0 ? (
        <div className="vt-site-empty" data-testid="site-no-blocks">
          <strong>{c.emptyTitle}</strong>
          <span>{c.emptyBody}</span>
        </div>
      ) : null}
      <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
        <SortableContext items={doc.added} strategy={verticalListSortingStrategy}>
          <ol className="vt-site-blocks">
            {doc.added.map((id, i) => {
              const shown = isShown(doc, id);
              const expanded = open === id;
              return (
                <SortableRow key={id} id={id} label={c.dragHandle}>
                  {(handle) => (
                    <div className="vt-site-block-wrap" data-shown={shown}>
                      <div className="vt-site-block-row">
                        {handle}
                        <button type="button" className="vt-site-block-head" aria-expanded={expanded} onClick={() => setOpen(expanded ? null : id)}>
                          <span className="vt-site-block-title">
                            {c.blocks[id].title}
                            {shown && needsFilling(doc.v, id) ? <span className="vt-site-dot" title={c.needsFilling} aria-label={c.needsFilling} data-testid="site-needs-filling" /> : null}
                            {shown ? null : <span className="vt-set-badge">{c.hidden}</span>}
                          </span>
                          <span className="vt-site-block-desc">{c.blocks[id].desc}</span>
                        </button>
                        <Button size="small" variant="ghost" aria-label={c.moveUp} disabled={i === 0} onClick={() => p.onChange(moveBlock(doc, i, i - 1))}>
                          <ArrowUp size={14} aria-hidden="true" />
                        </Button>
                        <Button size="small" variant="ghost" aria-label={c.moveDown} disabled={i === doc.added.length - 1} onClick={() => p.onChange(moveBlock(doc, i, i + 1))}>
                          <ArrowDown size={14} aria-hidden="true" />
                        </Button>
                        <Switch checked={shown} onCheckedChange={(on) => toggle(id, on)} aria-label={c.showOnSite} data-testid={`site-block-switch-${id}`} />
                        <span aria-hidden="true">{expanded ? <ChevronDown size={16} /> : <ChevronRight size={16} />}</span>
                      </div>
                      {expanded ? (
                        <div className="vt-site-block-body">
                          <BlockEditor id={id} strings={p.strings} v={doc.v} set={setV} ctx={p.ctx} reviewSettings={p.reviewSettings} />
                          <Button size="small" variant="ghost" onClick={() => remove(id)} data-testid="site-remove-block">
                            {c.removeBlock}
                          </Button>
                        </div>
                      ) : null}
                    </div>
                  )}
                </SortableRow>
              );
            })}
          </ol>
        </SortableContext>
      </DndContext>
      <Button variant="outline" onClick={() => setPicker(true)} data-testid="site-add-block">
        <Plus size={14} aria-hidden="true" /> {c.addBlock}
      </Button>
      <Dialog open={picker} onOpenChange={setPicker}>
        <DialogContent data-testid="site-picker">
          <DialogTitle>{c.pickerTitle}</DialogTitle>
          <ul className="vt-site-picker">
            {pickerOrder(doc.added).map((id) => (
              <li key={id}>
                <button type="button" className="vt-site-picker-item" onClick={() => add(id, 'picker')} data-testid={`site-pick-${id}`} data-added={doc.added.includes(id)}>
                  <BlockIcon id={id} />
                  <span>
                    <strong>{c.blocks[id].title}</strong>
                    <span className="vt-site-block-desc">{doc.added.includes(id) ? c.alreadyAdded : c.blocks[id].desc}</span>
                  </span>
                </button>
              </li>
            ))}
          </ul>
        </DialogContent>
      </Dialog>
    </div>
  );
}

const PLACEHOLDER_KEYS = ['telegram', 'whatsapp', 'viber', 'email'] as const;

function ProfileCard(p: ContentTabProps & { setV: (patch: Partial<SiteContent>) => void }) {
  const c = p.strings.site.content;
  const v = p.doc.v;
  return (
    <section className="vt-site-card vt-site-profile" data-testid="site-profile-card">
      <div className="vt-site-profile-head">
        <strong>{p.name || c.notSet}</strong>
        {p.details ? <span className="vt-site-block-desc">{p.details}</span> : null}
      </div>
      <Field label={c.tagline}>
        <FieldControl>
          <textarea className="vt-create-input" rows={2} maxLength={300} value={v.tagline} onChange={(e) => p.setV({ tagline: e.target.value.slice(0, 300) })} data-testid="site-tagline" />
        </FieldControl>
      </Field>
      <ContactsEditor
        strings={p.strings}
        v={v}
        set={p.setV}
        suggested={p.suggestedSocials}
        booking={{ scheduleOn: p.ctx.scheduleOn, hasBookingLink: p.hasBookingLink, onTurnOnSchedule: p.onTurnOnSchedule, onOpenSchedule: p.ctx.onOpenSchedule }}
      />
    </section>
  );
}

export interface ContactsEditorProps {
  strings: Strings;
  v: SiteContent;
  set: (patch: Partial<SiteContent>) => void;
  suggested: SocialType[];
  /** The booking calendar's state, for the notes under the "Vantor calendar" mode; absent shows none. */
  booking?: { scheduleOn: boolean; hasBookingLink: boolean | null; onTurnOnSchedule?: () => void; onOpenSchedule?: () => void };
}

/** Contacts (chips with a small editor) and where the booking button leads. */
export function ContactsEditor(p: ContactsEditorProps) {
  const c = p.strings.site.content;
  const v = p.v;
  const [editing, setEditing] = useState<{ index: number; t: SocialType; value: string } | null>(null);
  const hasSocial = (t: SocialType) => v.socials.some((s) => s.t === t && s.u !== '');
  const placeholder = (t: SocialType) => ((PLACEHOLDER_KEYS as readonly string[]).includes(t) ? c.socialPlaceholders[t as (typeof PLACEHOLDER_KEYS)[number]] : c.socialPlaceholders.other);

  const saveSocial = () => {
    if (!editing) return;
    const value = editing.value.trim().slice(0, 300);
    const socials = [...v.socials];
    if (editing.index < 0) {
      if (value) socials.push({ t: editing.t, u: value });
    } else if (value) socials[editing.index] = { t: editing.t, u: value };
    else socials.splice(editing.index, 1);
    p.set({ socials });
    setEditing(null);
  };
  const chooseMode = (mode: BookMode) => {
    // A messenger mode needs its contact first.
    if (mode === 'tg' && !hasSocial('telegram')) return setEditing({ index: -1, t: 'telegram', value: '' });
    if (mode === 'wa' && !hasSocial('whatsapp')) return setEditing({ index: -1, t: 'whatsapp', value: '' });
    p.set({ bookMode: mode });
  };
  const linkBad = v.bookMode === 'link' && v.bookUrl.trim() !== '' && checkLink(v.bookUrl) === null;
  const modes: BookMode[] = ['booking', 'tg', 'wa', 'link'];
  const b = p.booking;

  return (
    <div className="vt-create-stack" data-testid="site-contacts">
      <span className="vt-site-label">{c.socialsTitle}</span>
      <div className="vt-create-chips">
        {v.socials.map((s, i) => (
          <button key={`${s.t}-${i}`} type="button" className="vt-chip" aria-pressed="true" onClick={() => setEditing({ index: i, t: s.t, value: s.u })} data-testid={`site-social-${s.t}`}>
            {c.socialNames[s.t]}: {s.u}
          </button>
        ))}
        {socialChips(p.suggested, v.socials).map((t) => (
          <button key={t} type="button" className="vt-chip" onClick={() => setEditing({ index: -1, t, value: '' })} data-testid={`site-suggest-${t}`}>
            + {c.socialNames[t]}
          </button>
        ))}
      </div>
      {editing ? (
        <div className="vt-site-social-edit" data-testid="site-social-editor" data-type={editing.t}>
          <Field label={c.socialNames[editing.t]}>
            <FieldControl>
              <input
                className="vt-create-input"
                autoFocus
                maxLength={300}
                placeholder={placeholder(editing.t)}
                value={editing.value}
                onChange={(e) => setEditing({ ...editing, value: e.target.value })}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') saveSocial();
                  if (e.key === 'Escape') setEditing(null);
                }}
              />
            </FieldControl>
          </Field>
          <Button size="small" onClick={saveSocial}>
            {c.socialDone}
          </Button>
        </div>
      ) : null}
      <div className="vt-create-row">
        <Field label={c.cta}>
          <FieldControl>
            <input className="vt-create-input" maxLength={80} value={v.cta} onChange={(e) => p.set({ cta: e.target.value.slice(0, 80) })} />
          </FieldControl>
        </Field>
        <div className="vt-field">
          <span className="vt-site-label">{c.bookingButton}</span>
          <div className="vt-create-chips" role="radiogroup" aria-label={c.bookingButton}>
            {modes.map((m) => (
              <button key={m} type="button" role="radio" className="vt-chip" aria-checked={v.bookMode === m} onClick={() => chooseMode(m)} data-testid={`site-book-${m}`}>
                {c.bookModes[m]}
              </button>
            ))}
          </div>
        </div>
      </div>
      {v.bookMode === 'link' ? (
        <Field label={c.bookUrl} error={linkBad ? c.linkInvalid : undefined}>
          <FieldControl>
            <input className="vt-create-input" maxLength={500} autoCapitalize="off" spellCheck={false} value={v.bookUrl} onChange={(e) => p.set({ bookUrl: e.target.value.slice(0, 500) })} data-testid="site-book-url" />
          </FieldControl>
        </Field>
      ) : null}
      {b && v.bookMode === 'booking' && !b.scheduleOn ? (
        <p className="vt-site-note" data-testid="site-schedule-off">
          {c.scheduleOff}{' '}
          {b.onTurnOnSchedule ? (
            <Button size="small" variant="ghost" onClick={b.onTurnOnSchedule}>
              {c.turnOnSchedule}
            </Button>
          ) : null}
        </p>
      ) : null}
      {b && v.bookMode === 'booking' && b.scheduleOn && b.hasBookingLink === false ? (
        <p className="vt-site-note" data-testid="site-no-booking-link">
          {c.noBookingLink}{' '}
          {b.onOpenSchedule ? (
            <Button size="small" variant="ghost" onClick={b.onOpenSchedule}>
              {c.setUp}
            </Button>
          ) : null}
        </p>
      ) : null}
    </div>
  );
}
