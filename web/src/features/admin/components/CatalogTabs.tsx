// The Note blocks, Knowledge packs, Models and Routing tabs.
import { useCallback, useEffect, useState } from 'react';
import { Button } from '@/ui/Button';
import { Skeleton } from '@/ui/Skeleton';
import { Switch } from '@/ui/Switch';
import { adminPrompts, type KnowledgePack, type PackStatus, type Setting } from '../api/admin';
import { MAX_BLOCKS, canAddBlock, checkBlockSet, seedBlocks, type NoteBlock } from '../lib/blocks';
import { packSavedFlash } from '../lib/prompts';
import type { TabProps } from './AdminConsole';
import { useAct } from './useAct';

export function NoteBlocksTab({ catalog, flash, reload }: TabProps) {
  const active = catalog.note_block_set?.is_active === true;
  const [blocks, setBlocks] = useState<NoteBlock[]>(() => seedBlocks(active ? catalog.note_block_set!.blocks : catalog.note_blocks_default));
  const [seed, setSeed] = useState(catalog.note_methodologies[0]?.slug ?? 'generic');
  const [busy, act] = useAct(flash, reload);
  const edit = (i: number, patch: Partial<NoteBlock>) => setBlocks(blocks.map((b, j) => (j === i ? { ...b, ...patch } : b)));
  const save = () => {
    const check = checkBlockSet(blocks);
    if (!check.ok) return flash(check.message);
    void act('save_note_blocks', { blocks: check.blocks }, 'Saved note block set', 'Save failed');
  };
  const revert = () =>
    void act('revert_note_blocks', {}, 'Reverted to default blocks', 'Revert failed', async () => {
      setBlocks(seedBlocks(catalog.note_blocks_default));
      await reload();
    });
  return (
    <div className="vt-admin-stack">
      <p className="vt-admin-warning">
        ⚠️ This is a global block set. When active it replaces the methodology-aware spine + lens for ALL clients — every session note uses exactly
        these blocks regardless of the client&apos;s methodology. Default behavior (no global set) routes blocks per methodology in code. Use Revert to
        default to restore that.
      </p>
      <p data-testid="admin-block-status">
        {active
          ? 'Status: a custom global set is ACTIVE — methodology routing is overridden.'
          : 'Status: no active global set — using the code spine + per-methodology lens.'}
      </p>
      <div className="vt-admin-row">
        <label>
          Seed editor from methodology:{' '}
          <select value={seed} onChange={(e) => setSeed(e.target.value)}>
            {(catalog.note_methodologies.length ? catalog.note_methodologies.map((m) => m.slug) : ['generic']).map((s) => (
              <option key={s} value={s}>
                {s}
              </option>
            ))}
          </select>
        </label>
        <Button variant="outline" size="small" onClick={() => setBlocks(seedBlocks(catalog.note_methodologies.find((m) => m.slug === seed)?.blocks ?? []))}>
          Load blocks
        </Button>
      </div>
      <p className="vt-admin-muted">block_key is the stable id (lowercase, with dashes); changing it starts a fresh block.</p>
      {blocks.map((b, i) => (
        <div key={i} className="vt-admin-card" data-testid="admin-block">
          <div className="vt-admin-row">
            <input className="vt-admin-input" aria-label="block_key" placeholder="keyThemes" value={b.block_key} onChange={(e) => edit(i, { block_key: e.target.value })} />
            <input className="vt-admin-input" aria-label="heading" placeholder="Краткий контекст" value={b.heading} onChange={(e) => edit(i, { heading: e.target.value })} />
            <Button size="small" variant="ghost" disabled={blocks.length <= 1} onClick={() => setBlocks(blocks.filter((_, j) => j !== i))}>
              Remove
            </Button>
          </div>
          <textarea
            className="vt-admin-text"
            rows={3}
            placeholder="What the model should extract for this block…"
            value={b.instruction}
            onChange={(e) => edit(i, { instruction: e.target.value })}
          />
        </div>
      ))}
      <div className="vt-admin-row">
        <Button variant="outline" disabled={!canAddBlock(blocks.length)} onClick={() => setBlocks([...blocks, { block_key: '', heading: '', instruction: '' }])}>
          Add block ({blocks.length}/{MAX_BLOCKS})
        </Button>
        <Button disabled={busy} onClick={save}>
          Save block set
        </Button>
        <Button variant="outline" disabled={busy || !active} onClick={revert}>
          Revert to default
        </Button>
      </div>
    </div>
  );
}

const blankToNull = (s: string) => (s.trim() === '' ? null : s.trim());
const numberOrNull = (s: string) => (s.trim() === '' ? null : Number(s));

export function ModelsTab({ catalog, flash, reload }: TabProps) {
  return (
    <div className="vt-admin-stack">
      <p className="vt-admin-muted">Leave a field blank to use the code/env default. Temperature in [0, 1]. Pick a model from the list or type any id.</p>
      <datalist id="vt-admin-models">
        {catalog.model_suggestions.map((m) => (
          <option key={m} value={m} />
        ))}
      </datalist>
      {catalog.tasks.map((t) => (
        <ModelCard key={t} task={t} setting={catalog.settings.find((s) => s.task_key === t) ?? null} flash={flash} reload={reload} />
      ))}
    </div>
  );
}

function ModelCard({ task, setting, flash, reload }: { task: string; setting: Setting | null; flash: (t: string) => void; reload: () => Promise<void> }) {
  const [model, setModel] = useState(setting?.model ?? '');
  const [maxTokens, setMaxTokens] = useState(setting?.max_tokens == null ? '' : String(setting.max_tokens));
  const [temperature, setTemperature] = useState(setting?.temperature == null ? '' : String(setting.temperature));
  const [active, setActive] = useState(setting ? setting.is_active : true);
  const [busy, act] = useAct(flash, reload);
  return (
    <section className="vt-admin-card" data-testid="admin-model-card">
      <strong>{task}</strong>
      <div className="vt-admin-row">
        <label>
          model <input className="vt-admin-input" list="vt-admin-models" placeholder="claude-sonnet-4-6" value={model} onChange={(e) => setModel(e.target.value)} />
        </label>
        <label>
          max_tokens <input className="vt-admin-input" inputMode="numeric" placeholder="default" value={maxTokens} onChange={(e) => setMaxTokens(e.target.value)} />
        </label>
        <label>
          temperature <input className="vt-admin-input" inputMode="decimal" placeholder="default" value={temperature} onChange={(e) => setTemperature(e.target.value)} />
        </label>
        <label>
          active <Switch checked={active} onCheckedChange={setActive} />
        </label>
        <Button
          size="small"
          disabled={busy}
          onClick={() =>
            void act(
              'save_setting',
              { task_key: task, model: blankToNull(model), max_tokens: numberOrNull(maxTokens), temperature: numberOrNull(temperature), is_active: active },
              `Saved ${task}`,
              'Save failed',
            )
          }
        >
          Save
        </Button>
      </div>
    </section>
  );
}

const JURISDICTIONS = ['default', 'ru'];
const CAPABILITIES = ['stt', 'ocr', 'llm'];

export function RoutingTab({ catalog, flash, reload }: TabProps) {
  return (
    <div className="vt-admin-stack">
      <p className="vt-admin-muted">
        Overrides the code routing table. ru stays fail-closed until a provider is set here. Only providers with an adapter (currently anthropic, STT
        elevenlabs/whisper) will run.
      </p>
      {JURISDICTIONS.flatMap((j) => CAPABILITIES.map((c) => ({ j, c }))).map(({ j, c }) => {
        const row = catalog.routing.find((r) => r.jurisdiction === j && r.capability === c) ?? null;
        return <RouteCard key={`${j}/${c}`} jurisdiction={j} capability={c} provider={row?.provider ?? ''} active={row?.is_active ?? true} flash={flash} reload={reload} />;
      })}
    </div>
  );
}

function RouteCard(p: { jurisdiction: string; capability: string; provider: string; active: boolean; flash: (t: string) => void; reload: () => Promise<void> }) {
  const [provider, setProvider] = useState(p.provider);
  const [active, setActive] = useState(p.active);
  const [busy, act] = useAct(p.flash, p.reload);
  const save = () => {
    if (provider.trim() === '') return p.flash('Provider is required');
    void act(
      'save_routing',
      { jurisdiction: p.jurisdiction, capability: p.capability, provider: provider.trim(), is_active: active },
      `Saved ${p.jurisdiction}/${p.capability}`,
      'Save failed',
    );
  };
  return (
    <section className="vt-admin-card" data-testid="admin-route-card">
      <strong>
        {p.jurisdiction} · {p.capability}
      </strong>
      <div className="vt-admin-row">
        <label>
          provider <input className="vt-admin-input" placeholder="(code default)" value={provider} onChange={(e) => setProvider(e.target.value)} />
        </label>
        <label>
          active <Switch checked={active} onCheckedChange={setActive} />
        </label>
        <Button size="small" disabled={busy} onClick={save}>
          Save
        </Button>
      </div>
    </section>
  );
}

type PackRow = KnowledgePack & { unsaved?: boolean };
const STATUSES: PackStatus[] = ['draft', 'reviewed', 'signed'];

export function KnowledgePacksTab({ flash }: TabProps) {
  const [packs, setPacks] = useState<PackRow[] | null>(null);
  const [slug, setSlug] = useState('');
  const [openSlug, setOpenSlug] = useState<string | null>(null);
  const load = useCallback(async () => {
    const r = await adminPrompts<{ packs?: KnowledgePack[] }>('knowledge_packs');
    if (!r.ok) {
      flash('Failed to load packs');
      setPacks([]);
    } else setPacks(r.data.packs ?? []);
  }, [flash]);
  useEffect(() => void load(), [load]);
  const exists = packs?.some((p) => p.slug === slug) ?? false;
  const add = () => {
    setPacks([...(packs ?? []), { slug, status: 'draft', pack: '', digest: '', signed_by: null, note: null, version: null, unsaved: true }]);
    setOpenSlug(slug);
    setSlug('');
  };
  return (
    <div className="vt-admin-stack">
      <p className="vt-admin-muted">
        Only a signed pack with a non-empty pack text reaches Reflection (SME gate); every other status runs in base mode. Retelling with references only,
        no book text.
      </p>
      <div className="vt-admin-row">
        <input
          className="vt-admin-input"
          placeholder="methodology slug, e.g. cbt"
          value={slug}
          onChange={(e) => setSlug(e.target.value.toLowerCase().trim())}
        />
        <Button variant="outline" disabled={slug === '' || exists} onClick={add}>
          New pack
        </Button>
      </div>
      {packs === null
        ? [0, 1, 2].map((i) => <Skeleton key={i} className="vt-admin-skeleton" />)
        : packs.map((p) => <PackCard key={p.slug} pack={p} open={openSlug === p.slug} onOpen={() => setOpenSlug(openSlug === p.slug ? null : p.slug)} flash={flash} reload={load} />)}
    </div>
  );
}

function PackCard({ pack, open, onOpen, flash, reload }: { pack: PackRow; open: boolean; onOpen: () => void; flash: (t: string) => void; reload: () => Promise<void> }) {
  const [status, setStatus] = useState<PackStatus>(pack.status);
  const [signedBy, setSignedBy] = useState(pack.signed_by ?? '');
  const [note, setNote] = useState(pack.note ?? '');
  const [text, setText] = useState(pack.pack);
  const [digest, setDigest] = useState(pack.digest);
  const [busy, setBusy] = useState(false);
  const save = async () => {
    setBusy(true);
    const r = await adminPrompts<{ pack_status?: PackStatus }>('save_knowledge_pack', {
      slug: pack.slug,
      status,
      pack: text,
      digest,
      signed_by: blankToNull(signedBy),
      note: blankToNull(note),
      expected_version: pack.unsaved ? null : pack.version,
    });
    setBusy(false);
    if (!r.ok) return flash(r.error.message || 'Save failed');
    flash(packSavedFlash(pack.slug, status, r.data.pack_status ?? status));
    await reload();
  };
  return (
    <section className="vt-admin-card" data-testid="admin-pack-card">
      <button type="button" className="vt-admin-card-head" aria-expanded={open} onClick={onOpen}>
        <strong>{pack.slug}</strong> <span className="vt-admin-badge">{pack.unsaved ? 'new' : pack.status}</span>{' '}
        <span className="vt-admin-muted">
          v{pack.version ?? '?'} · pack {pack.pack.length} chars · digest {pack.digest.length} chars
        </span>
      </button>
      {open ? (
        <div className="vt-admin-stack">
          <label>
            status{' '}
            <select value={status} onChange={(e) => setStatus(e.target.value as PackStatus)}>
              {STATUSES.map((s) => (
                <option key={s} value={s}>
                  {s}
                </option>
              ))}
            </select>
          </label>
          <label>
            signed by (practitioner) <input className="vt-admin-input" value={signedBy} onChange={(e) => setSignedBy(e.target.value)} />
          </label>
          <label>
            note <input className="vt-admin-input" value={note} onChange={(e) => setNote(e.target.value)} />
          </label>
          <label>
            pack (prompt text, 1.5–3k tokens)
            <textarea className="vt-admin-text" rows={8} value={text} onChange={(e) => setText(e.target.value)} />
          </label>
          <label>
            digest (full referenced summary, for review)
            <textarea className="vt-admin-text" rows={8} value={digest} onChange={(e) => setDigest(e.target.value)} />
          </label>
          <Button disabled={busy} onClick={() => void save()}>
            Save
          </Button>
        </div>
      ) : null}
    </section>
  );
}
