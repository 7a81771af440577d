// The page side of IPC (see README.md next to this file for the contract).
#include "shell/gtk/gtk_window.hpp"

namespace vantor::shell {
namespace {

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
    }).then(function (r) {
      var ct = r.headers.get('Content-Type') || '';
      if (!r.ok) return r.text().then(function (t) { throw t; });
      if (ct.indexOf('application/octet-stream') === 0)
        return r.arrayBuffer().then(function (b) { return new Uint8Array(b); });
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

  function emit(event, payload, target) {
    var label = typeof target === 'string' ? target : (target && target.label);
    if (label) return invoke('plugin:event|emit_to', { target: label, event: event, payload: payload === undefined ? null : payload }).then(function () {});
    return invoke('plugin:event|emit', { event: event, payload: payload === undefined ? null : payload }).then(function () {});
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
  s.replace(at, 9, Json(label).dump());
  return s;
}

}  // namespace vantor::shell
