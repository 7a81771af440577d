// Drives the pages of a running program from outside, through WebKit's remote inspector
// (WEBKIT_INSPECTOR_HTTP_SERVER=host:port in the program's environment): scripts run in a window's
// page and their value comes back as JSON. A window is picked by its page address.

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** The program's inspectable pages: {url, socket} for each. */
export async function inspectableTargets(server) {
  const html = await (await fetch(`http://${server}/`)).text();
  const out = [];
  for (const m of html.matchAll(/class="targeturl">([^<]*)<\/div>.*?'Main\.html\?ws=' \+ window\.location\.host \+ '([^']+)'/g)) {
    out.push({ url: m[1], socket: m[2] });
  }
  return out;
}

class PageConnection {
  constructor(server, target) {
    this.url = target.url;
    this.ws = new WebSocket(`ws://${server}${target.socket}`);
    this.pageId = null;
    this.nextId = 1;
    this.pending = new Map();
    this.closed = false;
    this.ws.onmessage = (e) => this.receive(JSON.parse(String(e.data)));
    this.ws.onclose = () => {
      this.closed = true;
      for (const p of this.pending.values()) p.reject(new Error('page_gone'));
      this.pending.clear();
    };
    this.opened = new Promise((resolve, reject) => {
      this.ws.onopen = resolve;
      this.ws.onerror = () => reject(new Error(`cannot reach the inspector of ${this.url}`));
    });
  }

  receive(msg) {
    if (msg.method === 'Target.targetCreated' && msg.params.targetInfo.type === 'page') {
      this.pageId = msg.params.targetInfo.targetId;
    } else if (msg.method === 'Target.targetDestroyed' && msg.params.targetId === this.pageId) {
      this.pageId = null;
    } else if (msg.method === 'Target.dispatchMessageFromTarget') {
      const inner = JSON.parse(msg.params.message);
      const p = this.pending.get(inner.id);
      if (!p) return;
      this.pending.delete(inner.id);
      if (inner.error) p.reject(new Error(inner.error.message));
      else if (inner.result.wasThrown) p.reject(new Error(`script_failed: ${inner.result.result.description}`));
      else p.resolve(inner.result.result.value);
    }
  }

  async evaluate(expression, limitMs) {
    await this.opened;
    const end = Date.now() + limitMs;
    while (!this.pageId) {
      if (this.closed || Date.now() > end) throw new Error('page_gone');
      await sleep(50);
    }
    const id = this.nextId++;
    const message = JSON.stringify({ id, method: 'Runtime.evaluate', params: { expression, returnByValue: true, emulateUserGesture: true } });
    const answer = new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
    this.ws.send(JSON.stringify({ id, method: 'Target.sendMessageToTarget', params: { targetId: this.pageId, message } }));
    let timer;
    const timeout = new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error('script_timeout')), Math.max(0, end - Date.now()));
    });
    try {
      return await Promise.race([answer, timeout]);
    } finally {
      clearTimeout(timer);
      this.pending.delete(id);
    }
  }

  close() {
    this.closed = true;
    this.ws.close();
  }
}

export class Inspector {
  /** @param {string} server host:port of the program's inspector */
  constructor(server) {
    this.server = server;
    this.connections = new Map();
  }

  async connection(pick) {
    const key = String(pick);
    const known = this.connections.get(key);
    if (known && !known.closed) return known;
    const targets = await inspectableTargets(this.server);
    const target = targets.find((t) => pick(new URL(t.url)));
    if (!target) throw new Error(`no_window among [${targets.map((t) => t.url).join(', ')}]`);
    const c = new PageConnection(this.server, target);
    this.connections.set(key, c);
    return c;
  }

  /**
   * The value of `body` (the body of a function; `return` gives the answer) in the first page whose
   * address `pick` accepts.
   */
  async eval(pick, body, limitMs = 20_000) {
    const c = await this.connection(pick);
    try {
      return await c.evaluate(`(() => { ${body} })()`, limitMs);
    } catch (e) {
      if (e.message === 'page_gone') this.connections.delete(String(pick));
      throw e;
    }
  }

  /** Evaluates `body` every 200 ms until it answers true; the last failure when it never did. */
  async waitUntil(pick, body, what, limitMs) {
    const end = Date.now() + limitMs;
    let last = 'never true';
    for (;;) {
      try {
        if ((await this.eval(pick, body, 10_000)) === true) return;
      } catch (e) {
        last = e.message;
      }
      if (Date.now() > end) throw new Error(`${what}: ${last}`);
      await sleep(200);
    }
  }

  close() {
    for (const c of this.connections.values()) c.close();
    this.connections.clear();
  }
}

/** Window pickers by page address. */
export const mainWindow = (u) => u.pathname === '/';
export const widgetWindow = (u) => u.pathname === '/widget/';
