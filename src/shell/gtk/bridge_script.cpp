// The page side of IPC (see README.md next to this file for the contract).
#include "shell/gtk/gtk_window.hpp"

namespace vantor::shell {
namespace {

// __LABEL__ is a placeholder that bridge_script fills in, so this text is not valid to run as it
// stands. The check at the top makes a second run in the same page harmless, because the property
// can't be redefined. invoke sends buffers as raw bytes and anything else as JSON; a refusal
// rejects with the answer's text, a failed fetch with 'ipc_unavailable', and an empty text answer
// resolves to null. dispatch walks a copy of the callbacks, so one may unsubscribe during
// delivery, and rethrows errors from a timer so the remaining callbacks still run.
constexpr const char* kBridge = R"JS((function () {
  'use strict';
  if (window.__VANTOR_IPC__) return;
  var LABEL = __LABEL__;
  var listeners = new Map();
  var nextId = 1;

  function invoke(cmd, args, headers) {
    var body, type;
    if (args instanceof ArrayBuffer) args = new Uint8Array(args);
    if (ArrayBuffer.isView(args)) {
      body = args;
      type = 'application/octet-stream';
    } else {
      body = JSON.stringify(args === undefined ? {} : args);
      type = 'application/json';
    }
    var h = { 'Content-Type': type };
    if (headers) Object.keys(headers).forEach(function (k) { h[k] = String(headers[k]); });
    return fetch('ipc://localhost/' + encodeURIComponent(cmd), {
      method: 'POST', body: body, headers: h, cache: 'no-store'
    }).then(null, function () { throw 'ipc_unavailable'; }).then(function (r) {
      var ct = r.headers.get('Content-Type') || '';
      if (!r.ok) return r.text().then(function (t) { throw t; });
      if (ct.indexOf('application/octet-stream') === 0) return r.arrayBuffer();
      return r.text().then(function (t) { return t.length ? JSON.parse(t) : null; });
    });
  }

  function listen(event, cb) {
    var id = nextId++;
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, cb);
    return function () {
      var m = listeners.get(event);
      if (m) m.delete(id);
    };
  }

  // Emitting never fails towards the page: errors are dropped.
  function emit(event, payload, target) {
    var label = typeof target === 'string' ? target : (target && target.label);
    var args = { event: event, payload: payload === undefined ? null : payload };
    if (label) args.target = label;
    return invoke(label ? 'plugin:event|emit_to' : 'plugin:event|emit', args)
      .then(function () {}, function () {});
  }

  function dispatch(event, payload, source) {
    var m = listeners.get(event);
    if (!m) return;
    Array.from(m.values()).forEach(function (cb) {
      try { cb({ event: event, payload: payload, source: source }); }
      catch (e) { setTimeout(function () { throw e; }); }
    });
  }

  Object.defineProperty(window, '__VANTOR_IPC__', {
    value: Object.freeze({ label: LABEL, invoke: invoke, listen: listen, emit: emit, __dispatch: dispatch }),
    writable: false, configurable: false, enumerable: false
  });
})();
)JS";

}  // namespace

std::string bridge_script(const std::string& label) {
  std::string s = kBridge;
  auto at = s.find("__LABEL__");
  // The 9 is the length of "__LABEL__" and must change with it. Dumping as JSON adds the quotes
  // and escapes, so main becomes "main", a string literal in the script.
  s.replace(at, 9, Json(label).dump());
  return s;
}

}  // namespace vantor::shell
