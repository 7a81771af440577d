// In-memory tables with the PostgREST filters and ordering the pages use; rows belong to their user.

export class TableError extends Error {
  constructor(status, code, message, details = null) {
    super(message);
    this.status = status;
    this.code = code;
    this.details = details;
  }
}

function parseValue(raw) {
  if (raw === 'null') return null;
  if (raw === 'true') return true;
  if (raw === 'false') return false;
  return raw;
}

function compare(a, b) {
  if (a === b) return 0;
  if (a === null || a === undefined) return 1;
  if (b === null || b === undefined) return -1;
  const na = Number(a);
  const nb = Number(b);
  if (typeof a !== 'boolean' && a !== '' && b !== '' && !Number.isNaN(na) && !Number.isNaN(nb)) return na - nb;
  return String(a) < String(b) ? -1 : 1;
}

function splitList(inner) {
  return inner.split(',').map((s) => s.trim().replace(/^"(.*)"$/, '$1'));
}

/** One filter "op.value" applied to a cell. */
function matches(cell, expr) {
  const negate = expr.startsWith('not.');
  const e = negate ? expr.slice(4) : expr;
  const dot = e.indexOf('.');
  const op = e.slice(0, dot);
  const raw = e.slice(dot + 1);
  let ok;
  switch (op) {
    case 'eq':
      ok = String(cell) === String(parseValue(raw)) && cell !== null && cell !== undefined;
      break;
    case 'neq':
      ok = cell !== null && cell !== undefined && String(cell) !== raw;
      break;
    case 'gt':
      ok = cell !== null && compare(cell, raw) > 0;
      break;
    case 'gte':
      ok = cell !== null && compare(cell, raw) >= 0;
      break;
    case 'lt':
      ok = cell !== null && compare(cell, raw) < 0;
      break;
    case 'lte':
      ok = cell !== null && compare(cell, raw) <= 0;
      break;
    case 'is':
      ok = raw === 'null' ? cell === null || cell === undefined : cell === parseValue(raw);
      break;
    case 'in':
      ok = splitList(raw.replace(/^\(/, '').replace(/\)$/, '')).includes(String(cell));
      break;
    case 'like':
    case 'ilike': {
      const re = new RegExp(`^${raw.replace(/[.+?^${}()|[\]\\]/g, '\\$&').replace(/[*%]/g, '.*')}$`, op === 'ilike' ? 'i' : '');
      ok = typeof cell === 'string' && re.test(cell);
      break;
    }
    default:
      throw new TableError(400, 'PGRST100', `unsupported operator ${op}`);
  }
  return negate ? !ok : ok;
}

const RESERVED = new Set(['select', 'order', 'limit', 'offset', 'on_conflict', 'columns']);

export class Tables {
  /**
   * @param {Record<string, {unique?: string[][], defaults?: () => object}>} schema
   * @param {{newId?: (table: string) => string}} [options] how new rows are named (default "<table>-<n>")
   */
  constructor(schema = {}, options = {}) {
    this.schema = schema;
    this.rows = new Map();
    this.nextId = 1;
    this.newId = options.newId ?? ((name) => `${name}-${this.nextId++}`);
    this.watchers = new Set();
  }

  /** Calls `fn(table, type, row, old)` after each change; returns the way to stop. */
  watch(fn) {
    this.watchers.add(fn);
    return () => this.watchers.delete(fn);
  }

  /** Changes a stored row in place and reports it. */
  edit(name, row, patch) {
    const old = { ...row };
    Object.assign(row, patch);
    this.changed(name, 'UPDATE', row, old);
  }

  /** Reports a change to the watchers. */
  changed(name, type, row, old = null) {
    for (const fn of this.watchers) fn(name, type, row, old);
  }

  table(name) {
    if (!this.rows.has(name)) this.rows.set(name, []);
    return this.rows.get(name);
  }

  seed(name, owner, rows) {
    for (const r of rows) this.table(name).push({ ...r, __owner: owner });
  }

  visible(name, uid) {
    // Shared lists (the countries) are readable by everyone.
    if (this.schema[name]?.shared) return this.table(name);
    return this.table(name).filter((r) => r.__owner === uid);
  }

  filterRows(rows, params) {
    let out = rows;
    for (const [k, v] of params) {
      // Keys with a dot filter an embedded table (see select).
      if (RESERVED.has(k) || k.includes('.')) continue;
      if (k === 'or' || k === 'and') {
        const parts = splitTopLevel(v.replace(/^\(/, '').replace(/\)$/, ''));
        out = out.filter((r) => {
          const results = parts.map((p) => {
            const i = p.indexOf('.');
            return matches(r[p.slice(0, i)], p.slice(i + 1));
          });
          return k === 'or' ? results.some(Boolean) : results.every(Boolean);
        });
        continue;
      }
      out = out.filter((r) => matches(r[k], v));
    }
    return out;
  }

  select(name, uid, params) {
    let rows = this.filterRows(this.visible(name, uid), params);
    const order = params.get('order');
    if (order) {
      const keys = order.split(',').map((o) => {
        const [col, ...mods] = o.split('.');
        return { col, desc: mods.includes('desc'), nullsFirst: mods.includes('nullsfirst') };
      });
      rows = [...rows].sort((a, b) => {
        for (const k of keys) {
          const an = a[k.col] === null || a[k.col] === undefined;
          const bn = b[k.col] === null || b[k.col] === undefined;
          if (an !== bn) return (an ? 1 : -1) * (k.nullsFirst ? -1 : 1);
          const c = compare(a[k.col], b[k.col]);
          if (c !== 0) return k.desc ? -c : c;
        }
        return 0;
      });
    }
    // Embedded tables are joined before the page is cut: "!inner" and filters on an embedded
    // column ("sessions.session_date=gte.…") decide which rows exist at all.
    const joined = new Map();
    const embeds = embedsOf(params.get('select'));
    if (embeds.length) {
      rows = rows.filter((r) => {
        const values = {};
        for (const e of embeds) {
          values[e.as] = this.embedded(name, r, e, uid, params);
          if (e.inner && (values[e.as] === null || (Array.isArray(values[e.as]) && values[e.as].length === 0))) return false;
        }
        joined.set(r, values);
        return true;
      });
    }
    const offset = Number(params.get('offset') ?? 0);
    const limit = params.has('limit') ? Number(params.get('limit')) : Infinity;
    rows = rows.slice(offset, offset + limit);
    return project(rows, params.get('select'), (as, r) => joined.get(r)[as]);
  }

  /**
   * The rows of an embedded table for one parent row: the one row the parent points at through
   * "<child>_id" ("sessions" -> "session_id"), else the child rows pointing back at the parent.
   */
  embedded(parentName, parent, e, uid, params) {
    const prefix = `${e.table}.`;
    const own = new URLSearchParams([...params].filter(([k]) => k.startsWith(prefix)).map(([k, v]) => [k.slice(prefix.length), v]));
    const toOne = `${e.table.replace(/s$/, '')}_id`;
    if (toOne in parent) {
      const hit = this.visible(e.table, uid).filter((c) => c.id !== undefined && c.id === parent[toOne]);
      const [row] = project(this.filterRows(hit, own), e.select);
      return row ?? null;
    }
    const back = `${parentName.replace(/s$/, '')}_id`;
    return project(this.filterRows(this.visible(e.table, uid).filter((c) => c[back] === parent.id), own), e.select);
  }

  /** `upsert`: true merges into a clashing row, "ignore" leaves it as it is, false refuses. */
  insert(name, uid, input, params, upsert = false) {
    const list = Array.isArray(input) ? input : [input];
    const spec = this.schema[name] ?? {};
    const inserted = [];
    for (const raw of list) {
      const row = { id: this.newId(name), created_at: new Date().toISOString(), ...(spec.defaults?.() ?? {}), ...raw, __owner: uid };
      spec.fill?.(row, uid);
      const clash = this.findUniqueClash(name, row, upsert ? params.get('on_conflict') : null);
      if (clash && upsert === 'ignore') continue;
      if (clash && upsert) {
        const old = { ...clash };
        Object.assign(clash, raw);
        inserted.push(clash);
        this.changed(name, 'UPDATE', clash, old);
        continue;
      }
      if (clash) {
        throw new TableError(409, '23505', `duplicate key value violates unique constraint "${name}_unique"`);
      }
      this.table(name).push(row);
      inserted.push(row);
      this.changed(name, 'INSERT', row);
    }
    return project(inserted, params.get('select'));
  }

  findUniqueClash(name, row, onConflict) {
    const spec = this.schema[name] ?? {};
    const sets = [['id'], ...(spec.unique ?? [])];
    if (onConflict) sets.unshift(onConflict.split(','));
    for (const cols of sets) {
      const hit = this.table(name).find((r) => r !== row && cols.every((c) => r[c] !== undefined && r[c] !== null && String(r[c]) === String(row[c])));
      if (hit) return hit;
    }
    return null;
  }

  update(name, uid, patch, params) {
    const rows = this.filterRows(this.visible(name, uid), params);
    for (const r of rows) {
      const next = { ...r, ...patch };
      const clash = this.findUniqueClash(name, next, null);
      if (clash && clash !== r) throw new TableError(409, '23505', `duplicate key value violates unique constraint "${name}_unique"`);
    }
    for (const r of rows) {
      const old = { ...r };
      Object.assign(r, patch, { __owner: r.__owner });
      this.changed(name, 'UPDATE', r, old);
    }
    return project(rows, params.get('select'));
  }

  remove(name, uid, params) {
    const doomed = new Set(this.filterRows(this.visible(name, uid), params));
    this.rows.set(name, this.table(name).filter((r) => !doomed.has(r)));
    for (const r of doomed) this.changed(name, 'DELETE', null, r);
    return project([...doomed], params.get('select'));
  }
}

function splitTopLevel(s) {
  const out = [];
  let depth = 0;
  let cur = '';
  for (const ch of s) {
    if (ch === '(') depth += 1;
    if (ch === ')') depth -= 1;
    if (ch === ',' && depth === 0) {
      out.push(cur);
      cur = '';
    } else cur += ch;
  }
  if (cur) out.push(cur);
  return out;
}

/** The embedded tables of a select: "alias:table!inner(columns)". */
function embedsOf(select) {
  if (!select) return [];
  return splitTopLevel(select)
    .map((c) => /^(?:(\w+):)?(\w+)(!\w+)?\((.*)\)$/.exec(c.trim()))
    .filter(Boolean)
    .map((m) => ({ as: m[1] ?? m[2], table: m[2], inner: m[3] === '!inner', select: m[4] }));
}

function project(rows, select, embedded = null) {
  const clean = (r) => {
    const { __owner, ...rest } = r;
    void __owner;
    return rest;
  };
  if (!select || select === '*') return rows.map(clean);
  const parts = splitTopLevel(select).map((c) => c.trim()).filter(Boolean);
  const cols = parts.filter((c) => !c.includes('('));
  const embeds = embedded ? embedsOf(select) : [];
  return rows.map((r) => {
    const out = cols.includes('*') ? clean(r) : Object.fromEntries(cols.map((c) => [c.split(':').pop(), r[c.split(':').pop()] ?? null]));
    for (const e of embeds) out[e.as] = embedded(e.as, r);
    return out;
  });
}
