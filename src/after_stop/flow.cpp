/*
 * Steps one shared state under a mutex and publishes each change. Recording starts, stops, other
 * events and the worker's ticks all pass through step_locked, which stores the new state, releases
 * the lock, and only then emits and closes the widget. A timed phase keeps a worker ticking, and
 * the worker ends itself once the phase is no longer timed. The flow must be registered before any
 * other function here looks it up.
 */
#include "after_stop/flow.hpp"

#include <cstdio>

#include "core/log.hpp"
#include "widget/generation.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::after_stop {
namespace {

constexpr auto kTick = std::chrono::milliseconds(250);

uint64_t widget_gen(shell::App& app) {
  auto g = app.states().try_get<widget::WidgetGeneration>();
  return g ? g->current.load() : 0;
}

// Steps 2 to 12 of a feed, entered with the lock held (released here).
void step_locked(shell::App& app, AfterStopFlow& f, std::unique_lock<std::mutex>& lock,
                 const Event& event) {
  State cur = f.state;
  State next = step(cur, event, after_stop_now(app));
  // An unchanged state returns with the lock still held; the caller's unique_lock releases it.
  if (next == cur) return;
  next.rev = cur.rev + 1;
  if (log::enabled(log::Level::Info))
    log::info(log::kCapture, std::string("after_stop phase=") + phase_log_name(next.phase) +
                                 " enabled=" + (f.session.enabled ? "true" : "false"));
  f.state = next;
  bool newly_hidden = next.phase == Phase::Hidden && cur.phase != Phase::Hidden;
  // Read before the unlock, so the close below carries the generation current at the hiding, not
  // one that arrives during the emit.
  uint64_t generation = newly_hidden ? widget_gen(app) : 0;
  // The mutex is not recursive: a call below that came back into the flow would deadlock if it
  // were still held.
  lock.unlock();
  (void)app.emit("vantor-after-stop", shell::Json::parse(to_json(next)));
  if (newly_hidden) widget::close_widget_on_hidden(app, generation);
  if (is_timed(next.phase)) ensure_after_stop_worker(app);
}

void worker(shell::App& app) {
  auto& f = flow(app);
  for (;;) {
    app.clock()->sleep_for(kTick);
    std::unique_lock lock(f.mu);
    if (!is_timed(f.state.phase)) {
      // Cleared under the lock, so a step that enters a timed phase afterwards finds the flag down
      // and starts a new worker.
      f.worker_running = false;
      return;
    }
    step_locked(app, f, lock, ev::Tick{});
  }
}

}  // namespace

void register_after_stop(shell::App& app) {
  app.states().emplace<AfterStopFlow>();
}

AfterStopFlow& flow(shell::App& app) {
  return app.states().get<AfterStopFlow>();
}

uint64_t after_stop_now(shell::App& app) {
  auto& f = flow(app);
  auto now = app.clock()->now();
  std::call_once(f.anchor_once, [&] { f.anchor = now; });
  // A thread can read the clock, then lose the race to set the anchor; without this check its
  // negative difference would wrap to a huge unsigned value.
  if (now < f.anchor) return 0;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now - f.anchor).count());
}

void feed_after_stop_event(shell::App& app, const Event& event) {
  auto& f = flow(app);
  std::unique_lock lock(f.mu);
  step_locked(app, f, lock, event);
}

bool feed_after_stop_stopped(shell::App& app, std::optional<std::string> family, bool upload) {
  auto& f = flow(app);
  std::unique_lock lock(f.mu);
  const SessionFlags s = f.session;
  // When the session is disabled, only the upload flag reaches the machine. When enabled, an
  // upload suppresses ask_client even if the session asks for it.
  ev::Stopped e{std::nullopt, upload, false, false};
  if (s.enabled) {
    e.family = std::move(family);
    e.ask_client = !upload && s.ask_client;
    e.reflect = s.reflect && s.stopped_here;
  }
  step_locked(app, f, lock, e);
  // Answered from the copy, because step_locked may already have released the lock that guards
  // f.session.
  return s.enabled;
}

void after_stop_recording_started(shell::App& app) {
  auto& f = flow(app);
  std::unique_lock lock(f.mu);
  // Copied once per recording, so later changes to the defaults leave this session alone.
  f.session.enabled = f.default_enabled.load();
  f.session.ask_client = f.default_ask_client.load();
  f.session.reflect = f.default_reflect.load();
  f.session.stopped_here = false;
  step_locked(app, f, lock, ev::Begin{});
}

void ensure_after_stop_worker(shell::App& app) {
  auto& f = flow(app);
  // The exchange lets just one of several simultaneous callers see false and spawn.
  if (f.worker_running.exchange(true)) return;
  // A worker that cannot start must not leave the flag set, or no later change would retry.
  if (!app.pool().spawn([&app] { worker(app); })) f.worker_running = false;
}

State current_state(shell::App& app) {
  auto& f = flow(app);
  std::lock_guard lock(f.mu);
  return f.state;
}

SessionFlags session_flags(shell::App& app) {
  auto& f = flow(app);
  std::lock_guard lock(f.mu);
  return f.session;
}

Result<shell::Reply> after_stop_get(shell::CommandCall& c) {
  return shell::Reply(shell::Json::parse(to_json(current_state(c.app))));
}

}  // namespace vantor::after_stop
