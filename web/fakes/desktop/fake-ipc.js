// A scripted stand-in for the desktop program's injected transport, for tests.
// installFakeIpc must stay self-contained: end-to-end tests inject its source into pages.

/**
 * @param {object} options
 * @param {string} [options.label]         window label ("main", "tray", ...)
 * @param {object} [options.commands]      scripted answers: a value, {__error: "code"}, or a function(args)
 * @param {string[]} [options.launchUrls]  deep links the program was launched with
 * @param {object} [options.bus]           {post(msg), subscribe(cb) -> unsubscribe}; default BroadcastChannel
 * @param {object} [options.state]         shared program state; default kept in localStorage
 * @param {object} [options.target]        the window object to install on (default globalThis)
 * @param {object} [options.geometry]      {x, y, width, height, scale} of this window, physical pixels
 */
export function installFakeIpc(options) {
  const opts = options || {};
  const win = opts.target || globalThis;
  const label = opts.label || 'main';
  const scripted = Object.assign({}, opts.commands || {});
  const STATE_KEY = '__vantor_fake_program__';
  const PERF = [
    'vantor-perf-telemetry', 'vantor-perf-postpass', 'vantor-perf-upload-call', 'vantor-perf-idle-surfaces',
    'vantor-perf-lowmem', 'vantor-perf-light-widget', 'vantor-perf-async-start', 'vantor-perf-postpass-fused',
  ];
  const initial = {
    dark: false, secure: {}, perf: {}, clock: null, drafts: [], update: null, downloadChunks: [1000, 2000],
    installed: [], relaunched: 0, opened: [], osLocale: 'en-US', platform: 'linux', appVersion: '0.39.0',
    installFails: false, downloadFails: false, saveAnswer: null, saveDialogs: [], written: {},
    permissions: { microphone: 'granted', screen: 'granted', accessibility: 'granted' }, meeting: null, meetingDismissals: 0,
    meetingMuted: [], overlayPosition: null, windows: {},
  };

  const storage = (() => {
    try {
      return win.localStorage || null;
    } catch {
      return null;
    }
  })();
  // The program's state is one store for every window. Pages see each other's storage writes late,
  // so storage only seeds a new window; changes travel over the bus, ahead of the events that follow
  // them (a window told "the session changed" already holds the new session).
  const writer = Math.random().toString(36).slice(2);
  let shared = null;
  const newer = (a, b) => !!a && (!b || a.n > b.n || (a.n === b.n && a.by > b.by));
  const state = opts.state || {
    read() {
      if (!shared) {
        try {
          const raw = storage && storage.getItem(STATE_KEY);
          shared = raw ? JSON.parse(raw) : {};
        } catch {
          shared = {};
        }
      }
      return Object.assign({}, initial, JSON.parse(JSON.stringify(shared)));
    },
    write(s) {
      const version = { n: (shared && shared.__version ? shared.__version.n : 0) + 1, by: writer };
      shared = Object.assign(JSON.parse(JSON.stringify(s)), { __version: version });
      try {
        if (storage) storage.setItem(STATE_KEY, JSON.stringify(shared));
      } catch {
        /* fake state is best effort */
      }
      bus.post({ kind: 'state', state: shared, from: writer });
    },
    receive(next) {
      if (next && newer(next.__version, shared && shared.__version)) shared = next;
    },
  };
  const update = (fn) => {
    const s = state.read();
    const out = fn(s);
    state.write(s);
    return out;
  };

  const bus =
    opts.bus ||
    (() => {
      const ch = new BroadcastChannel('vantor-fake-ipc');
      return {
        post: (m) => ch.postMessage(m),
        subscribe: (cb) => {
          const h = (e) => cb(e.data);
          ch.addEventListener('message', h);
          return () => ch.removeEventListener('message', h);
        },
      };
    })();

  const listeners = new Map();
  const calls = [];
  // This window's geometry in physical pixels (not shared between windows).
  const geometry = Object.assign({ x: 1300, y: 20, width: 232, height: 80, scale: 1 }, opts.geometry || {});
  let nextId = 1;

  const deliver = (msg) => {
    if (msg.target && msg.target.label !== label) return;
    const set = listeners.get(msg.event);
    if (!set) return;
    for (const cb of Array.from(set)) {
      try {
        cb({ event: msg.event, payload: msg.payload, source: msg.source, id: msg.id });
      } catch {
        /* a listener's fault is its own */
      }
    }
  };
  bus.subscribe((msg) => {
    if (msg && msg.kind === 'event' && msg.from !== instance) deliver(msg);
    if (msg && msg.kind === 'state' && msg.from !== writer && state.receive) state.receive(msg.state);
    // A window that just opened may have seeded itself from a stale storage copy: the others answer.
    if (msg && msg.kind === 'state-hello' && msg.from !== writer && shared) bus.post({ kind: 'state', state: shared, from: writer });
  });
  if (!opts.state) bus.post({ kind: 'state-hello', from: writer });
  const instance = Math.random().toString(36).slice(2);
  const broadcast = (event, payload, target, source) => {
    const msg = { kind: 'event', event, payload, target: target || null, source: source || '', id: nextId++, from: instance };
    deliver(msg);
    bus.post(msg);
  };

  const perfMap = (raw) => {
    const m = {};
    for (const n of PERF) m[n] = !!(raw && raw[n] === true);
    return m;
  };

  const builtin = {
    get_theme: () => state.read().dark,
    set_theme: (a) => {
      update((s) => {
        s.dark = !!a.dark;
      });
      broadcast('vantor-theme', !!a.dark);
      return null;
    },
    secure_store_get: (a) => {
      const v = state.read().secure[a.key];
      return v === undefined ? null : v;
    },
    secure_store_set: (a) => update((s) => void (s.secure[a.key] = String(a.value))) || null,
    secure_store_remove: (a) => update((s) => void delete s.secure[a.key]) || null,
    get_perf_flags: () => perfMap(state.read().perf),
    set_perf_flags: (a) => {
      const next = perfMap(a.flags);
      const changed = update((s) => {
        const before = JSON.stringify(perfMap(s.perf));
        s.perf = next;
        return before !== JSON.stringify(next);
      });
      if (changed) broadcast('vantor-perf-flags', next);
      return null;
    },
    // The program answers the bytes of its drafts.json, not a JSON value.
    list_drafts: () => new TextEncoder().encode(JSON.stringify(state.read().drafts)).buffer,
    recording_clock: () => state.read().clock,
    is_autostart_launch: () => false,
    launch_elapsed_ms: () => 1234,
    log_recording_recovery: () => null,
    reveal_recordings_dir: () => null,
    check_permissions: () => Object.assign({}, state.read().permissions),
    // The program's answer to a request is the kind's status after the request (asking grants it here).
    request_permission: (a) => {
      const granted = update((s) => {
        s.permissions = Object.assign({}, s.permissions);
        if (s.permissions[a.kind] === 'notDetermined') s.permissions[a.kind] = 'granted';
        return s.permissions[a.kind];
      });
      return granted;
    },
    open_permission_settings: (a) => update((s) => void s.opened.push(`settings:${a.kind}`)) || null,
    restart_app: () => update((s) => void (s.relaunched += 1)) || null,
    reveal_main_window: () => update((s) => void (s.windows = Object.assign({}, s.windows, { main: 'shown' }))) || null,
    quit_app: () => update((s) => void (s.windows = Object.assign({}, s.windows, { quit: true }))) || null,
    hide_privacy_reminder_toast: () => update((s) => void (s.windows = Object.assign({}, s.windows, { 'privacy-reminder-toast': 'hidden' }))) || null,
    show_privacy_reminder_toast: () => null,
    get_detected_meeting: () => state.read().meeting,
    // Start at login and meeting detection answer only when a test seeds them (state.login); otherwise
    // they stay unknown commands, as they were.
    get_meeting_detection_enabled: () => (state.read().login ? state.read().login.detection : { __error: 'unknown_command:get_meeting_detection_enabled' }),
    'plugin:autostart|is_enabled': () => (state.read().login ? state.read().login.autostart : { __error: 'unknown_command:plugin:autostart|is_enabled' }),
    'plugin:autostart|enable': () => {
      if (!state.read().login) return { __error: 'unknown_command:plugin:autostart|enable' };
      update((s) => void (s.login = Object.assign({}, s.login, { autostart: true })));
      return null;
    },
    close_meeting_overlay: () => {
      const m = update((s) => {
        if (s.meeting) s.meetingDismissals += 1;
        return s.meeting;
      });
      broadcast('vantor-meeting-detected', m);
      return null;
    },
    dismiss_meeting_overlay: () => update((s) => void (s.windows = Object.assign({}, s.windows, { overlay: 'hidden' }))) || null,
    answer_meeting_mute_ask: (a) => {
      update((s) => {
        if (a.mute && s.meeting) s.meetingMuted = s.meetingMuted.concat([s.meeting.sourceKey]);
        s.windows = Object.assign({}, s.windows, { overlay: 'hidden' });
      });
      return null;
    },
    answer_meeting_ended: (a) => {
      const m = update((s) => {
        if (s.meeting) s.meeting = Object.assign({}, s.meeting, { ended: false });
        if (a.ended) s.meeting = null;
        return s.meeting;
      });
      broadcast('vantor-meeting-detected', m);
      return null;
    },
    save_meeting_overlay_position: (a) => update((s) => void (s.overlayPosition = { x: a.x, y: a.y })) || null,
    get_recording_end_ask: () => null,
    answer_recording_end_ask: () => null,
    'plugin:window|hide': () => update((s) => void (s.windows = Object.assign({}, s.windows, { [label]: 'hidden' }))) || null,
    'plugin:app|version': () => state.read().appVersion,
    'plugin:os|locale': () => state.read().osLocale,
    'plugin:os|platform': () => state.read().platform,
    'plugin:os|version': () => '12',
    'plugin:deep-link|get_current': () => (opts.launchUrls && opts.launchUrls.length ? opts.launchUrls.slice() : null),
    'plugin:updater|check': () => state.read().update,
    'plugin:updater|download': async (a) => {
      const s = state.read();
      const chunks = s.downloadChunks || [];
      const total = chunks.reduce((x, y) => x + y, 0);
      broadcast('updater://download', { event: 'Started', data: { contentLength: total }, version: a.version }, { label });
      for (const c of chunks) {
        broadcast('updater://download', { event: 'Progress', data: { chunkLength: c }, version: a.version }, { label });
      }
      if (s.downloadFails) throw 'download_failed';
      broadcast('updater://download', { event: 'Finished', version: a.version }, { label });
      return null;
    },
    'plugin:updater|install': (a) => {
      if (state.read().installFails) throw 'install_failed';
      update((s) => void s.installed.push(a.version));
      return null;
    },
    'plugin:process|restart': () => update((s) => void (s.relaunched += 1)) || null,
    'plugin:opener|open_url': (a) => update((s) => void s.opened.push(a.url)) || null,
    // The save dialog answers the path a test put in `saveAnswer` (null: the user cancelled).
    'plugin:dialog|save': (a) => {
      update((s) => void s.saveDialogs.push(a));
      return state.read().saveAnswer;
    },
    'plugin:fs|write_text_file': (a) => update((s) => void (s.written[a.path] = String(a.data))) || null,
    'plugin:fs|write_file': (a) => update((s) => void (s.written[a.path] = Array.from(a.data))) || null,
    'plugin:window|is_focused': () => true,
    'plugin:window|is_visible': () => true,
    'plugin:window|is_minimized': () => false,
    'plugin:window|start_dragging': () => null,
    'plugin:window|set_focus': () => null,
    'plugin:window|scale_factor': () => geometry.scale,
    'plugin:window|inner_size': () => ({ width: geometry.width, height: geometry.height }),
    'plugin:window|outer_position': () => ({ x: geometry.x, y: geometry.y }),
    'plugin:window|set_size': (a) => {
      // The platform keeps the top-left corner, as the program's windows do.
      Object.assign(geometry, { width: a.width, height: a.height });
      return null;
    },
    'plugin:window|set_position': (a) => {
      Object.assign(geometry, { x: a.x, y: a.y });
      return null;
    },
  };

  const transport = {
    label,
    async invoke(cmd, args, headers) {
      calls.push({ cmd, args: args === undefined ? null : args, headers: headers || null });
      const answer = Object.prototype.hasOwnProperty.call(scripted, cmd) ? scripted[cmd] : builtin[cmd];
      if (answer === undefined) throw `unknown_command:${cmd}`;
      const value = typeof answer === 'function' ? await answer(args || {}, headers) : answer;
      if (value && typeof value === 'object' && typeof value.__error === 'string') throw value.__error;
      return value === undefined ? null : value;
    },
    listen(event, cb) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(cb);
      return () => set.delete(cb);
    },
    emit(event, payload, target) {
      broadcast(event, payload, target, label);
    },
  };

  const control = {
    label,
    calls,
    setCommand(cmd, answer) {
      scripted[cmd] = answer;
    },
    /** The program sends an event (to every window, or one label). */
    programEmit(event, payload, targetLabel) {
      broadcast(event, payload, targetLabel ? { label: targetLabel } : null, '');
    },
    state: () => state.read(),
    patchState(patch) {
      update((s) => Object.assign(s, patch));
    },
    geometry: () => Object.assign({}, geometry),
    listenerCount: (event) => (listeners.get(event) ? listeners.get(event).size : 0),
  };

  win.__VANTOR_IPC__ = transport;
  win.__VANTOR_FAKE__ = control;
  return { transport, control };
}

/** An in-process bus joining several fake windows (for unit tests). */
export function createMemoryBus() {
  const subs = new Set();
  return {
    post: (m) => subs.forEach((cb) => queueMicrotask(() => cb(m))),
    subscribe: (cb) => {
      subs.add(cb);
      return () => subs.delete(cb);
    },
  };
}

/** In-memory shared program state (for unit tests). */
export function createMemoryState(initial) {
  let s = JSON.parse(JSON.stringify(initial || {}));
  return {
    read: () => Object.assign(
      {
        dark: false, secure: {}, perf: {}, clock: null, drafts: [], update: null, downloadChunks: [1000, 2000],
        installed: [], relaunched: 0, opened: [], osLocale: 'en-US', platform: 'linux', appVersion: '0.39.0',
        installFails: false, downloadFails: false, saveAnswer: null, saveDialogs: [], written: {},
      },
      JSON.parse(JSON.stringify(s)),
    ),
    write: (next) => {
      s = JSON.parse(JSON.stringify(next));
    },
  };
}
