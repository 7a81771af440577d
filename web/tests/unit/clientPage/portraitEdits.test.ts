import { describe, expect, it, vi } from 'vitest';
import { SectionRegenerations } from '@/features/clients/portrait/regeneration';
import { addPoint, chooseMethodSlug, deletePoint, editPoint, manualMethodType, reinsertPoint } from '@/features/clients/portrait/edits';
import { mergeStructureIntoBlockContent, structureFromBlockContent, blockQuality, type BlockContent, type BlockContentRow } from '@/features/clients/portrait/blockContent';
import { parseStructure, type PortraitStructure } from '@/features/clients/portrait/structure';

const structure = (): PortraitStructure =>
  parseStructure({
    sections: [{ id: 'sec_risks', block_key: 'risks', heading: '', points: [{ id: 'a', text: 'one' }, { id: 'b', text: 'two' }], deleted_texts: Array.from({ length: 50 }, (_, i) => `old ${i}`) }],
  })!;

describe('point edits', () => {
  it('clearing a point deletes it and keeps its text among the last 50 deleted texts', () => {
    const s = editPoint(structure(), 'sec_risks', 'a', '   ', '2026-12-17T00:00:00Z');
    const sec = s.sections[0];
    expect(sec.points.map((p) => p.id)).toEqual(['b']);
    expect(sec.deletedTexts).toHaveLength(50);
    expect(sec.deletedTexts?.at(-1)).toBe('one');
    expect(sec.deletedTexts?.[0]).toBe('old 1');
  });

  it('an edit marks the point edited; undo of a delete puts it back at its index', () => {
    const edited = editPoint(structure(), 'sec_risks', 'b', 'changed', 'T');
    expect(edited.sections[0].points[1]).toMatchObject({ text: 'changed', edited: true, updatedAt: 'T' });
    const original = structure().sections[0].points[0];
    const back = reinsertPoint(deletePoint(structure(), 'sec_risks', 'a'), 'sec_risks', original, 0);
    expect(back.sections[0].points.map((p) => p.id)).toEqual(['a', 'b']);
  });

  it('adds a point with a "pt_" id, creating the section of an empty block', () => {
    const empty = { id: 'sec_medications', type: 'basic', blockKey: 'medications', heading: '', updatedAt: '', width: 'full' as const, points: [] };
    const s = addPoint(structure(), empty, 'Sertraline 50 mg', 'T');
    const sec = s.sections.find((x) => x.id === 'sec_medications');
    expect(sec?.points[0].id).toMatch(/^pt_[0-9a-z_]{8}/);
    expect(sec?.points[0]).toMatchObject({ edited: true, citations: [], level: null });
  });
});

describe('one-section regeneration', () => {
  it('Stop restores the snapshot at once and again when the call resolves later', async () => {
    const regen = new SectionRegenerations();
    let finish: (v: string) => void = () => undefined;
    const restore = vi.fn(async () => undefined);
    const running = regen.run('risks', () => new Promise<string>((r) => (finish = r)), restore);
    expect(regen.isRunning('risks')).toBe(true);
    expect(await regen.stop('risks')).toBe(true);
    expect(restore).toHaveBeenCalledTimes(1);
    finish('late result');
    expect(await running).toEqual({ kind: 'stopped' });
    expect(restore).toHaveBeenCalledTimes(2);
    expect(regen.isRunning('risks')).toBe(false);
  });

  it('a call that ends normally is applied; an aborted one after stop is not reported as failure', async () => {
    const regen = new SectionRegenerations();
    const restore = vi.fn(async () => undefined);
    expect(await regen.run('a', async () => 'ok', restore)).toEqual({ kind: 'done', result: 'ok' });
    const aborting = regen.run('b', (signal) => new Promise((_r, reject) => signal.addEventListener('abort', () => reject(new Error('aborted')))), restore);
    await regen.stop('b');
    expect(await aborting).toEqual({ kind: 'stopped' });
    expect(await regen.run('c', async () => Promise.reject(new Error('boom')), restore)).toMatchObject({ kind: 'failed' });
    expect(restore).toHaveBeenCalledTimes(1);
  });
});

describe('method of the portrait', () => {
  const methods = [
    { id: 'm1', slug: 'act' },
    { id: 'm2', slug: 'cbt' },
  ];
  it.each([
    ['the client method', { methodology_id: 'm2', method_override: null }, null, null, 'cbt'],
    ['the summary method', { methodology_id: null, method_override: null }, { methodology_id: 'm2', method_type: null }, null, 'cbt'],
    ['the summary type', { methodology_id: null, method_override: null }, { methodology_id: null, method_type: 'dbt' }, null, 'dbt'],
    ['an override naming an existing method', { methodology_id: null, method_override: 'cbt' }, null, 'act', 'cbt'],
    ['the default when the override is unknown', { methodology_id: null, method_override: 'nope' }, null, 'cbt', 'cbt'],
    ['else the first method', { methodology_id: null, method_override: null }, null, null, 'act'],
  ])('%s', (_n, client, summary, def, slug) => expect(chooseMethodSlug(client, summary, def, methods)).toBe(slug));

  it('stores the manual note under the method type only for the six known ones', () => {
    expect(manualMethodType('gestalt')).toBe('gestalt');
    expect(manualMethodType('ifs')).toBe('other');
  });
});

const block = (over: Partial<BlockContentRow>): BlockContentRow => ({
  client_id: 'c',
  block_key: 'risks',
  methodology_id: null,
  points: [{ id: 'p', text: 'old' }],
  block_source: 'generated',
  source_ids: ['s1'],
  generated_at: 'G',
  updated_at: 'U',
  faithfulness_score: 0.9,
  quality_score: 0.5,
  ...over,
});

describe('block content', () => {
  const content: BlockContent = {
    blocks: [
      block({}),
      block({ block_key: 'my-notes', block_source: 'manual', points: [{ id: 'm', text: 'mine', edited: true }] }),
      block({ block_key: 'cbt:cognitive-profile', methodology_id: 'm-cbt' }),
      block({ block_key: 'act:fusion-avoidance', methodology_id: 'm-act' }),
      block({ block_key: 'cbt:thought-diary-experiments', methodology_id: 'm-cbt', points: [{ id: 'e', text: 'edited', edited: true }] }),
    ],
    segments: [{ client_id: 'c', segment_id: 'g1', file: '', kind: 'transcript', text: 'old', session_id: 's1', speaker_role: 'client', start_seconds: 12 }],
  };

  it('reads the blocks of the method set as sections and rates them by the weaker score', () => {
    const s = structureFromBlockContent(content, ['m-cbt']);
    expect(s?.sections.map((x) => x.id)).toEqual(['sec_risks', 'sec_my_notes', 'sec_cbt_cognitive_profile', 'sec_cbt_thought_diary_experiments']);
    expect(blockQuality(content, ['m-cbt']).risks).toEqual({ faithfulness: 0.9, quality: 0.5, combined: 0.5 });
    expect(blockQuality(content, ['m-cbt'])['act:fusion-avoidance']).toBeUndefined();
  });

  it('merges a generated structure, keeping manual work, other methods and segment details', () => {
    const generated = parseStructure({
      sections: [
        { id: 'x', block_key: 'risks', points: [{ id: 'n', text: 'new' }] },
        { id: 'y', block_key: 'my-notes', points: [{ id: 'n2', text: 'generated over mine' }] },
        { id: 'z', block_key: 'cbt:cognitive-profile', points: [{ id: 'n3', text: 'lens' }] },
        { id: 'w', block_key: 'unknown_method:thing', points: [{ id: 'n4', text: 'skip' }] },
      ],
      segments: { g1: { text: 'fresh' }, g2: { text: '  ' } },
    })!;
    const out = mergeStructureIntoBlockContent(content, generated, { clientId: 'c', primaryMethodId: 'm-cbt', methodIds: { cbt: 'm-cbt', act: 'm-act' }, keepManual: true, now: 'NOW' });
    const get = (k: string) => out.blocks.find((b) => b.block_key === k);
    expect(get('risks')).toMatchObject({ points: [expect.objectContaining({ text: 'new' })], block_source: 'generated', source_ids: ['s1'], updated_at: 'NOW' });
    expect(get('my-notes')?.points).toEqual([{ id: 'm', text: 'mine', edited: true }]);
    expect(get('act:fusion-avoidance')).toBeDefined();
    // A manual lens block of the primary method stays when manual work is kept.
    expect(get('cbt:thought-diary-experiments')).toBeDefined();
    expect(out.blocks.some((b) => b.block_key.startsWith('unknown_method'))).toBe(false);
    expect(out.segments).toEqual([{ client_id: 'c', segment_id: 'g1', file: '', kind: '', text: 'fresh', session_id: 's1', speaker_role: 'client', start_seconds: 12 }]);
  });

  it('an edit by the therapist replaces manual blocks and drops lens blocks of the primary method it lacks', () => {
    const edit = parseStructure({ sections: [{ id: 'y', block_key: 'my-notes', points: [{ id: 'm', text: 'rewritten', edited: true }] }] })!;
    const out = mergeStructureIntoBlockContent(content, edit, { clientId: 'c', primaryMethodId: 'm-cbt', methodIds: { cbt: 'm-cbt' }, keepManual: false, now: 'NOW' });
    expect(out.blocks.find((b) => b.block_key === 'my-notes')).toMatchObject({ block_source: 'manual', points: [expect.objectContaining({ text: 'rewritten' })] });
    expect(out.blocks.some((b) => b.methodology_id === 'm-cbt')).toBe(false);
    expect(out.blocks.some((b) => b.methodology_id === 'm-act')).toBe(true);
  });
});
