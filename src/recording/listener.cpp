/*
 * Reads the capture helper's events for one recording and turns them into events, draft changes
 * and hook calls. Each non-blank stdout line goes to the listener, which handles level readings
 * apart from status lines; the Terminated event clears the shared states and ends the loop. What
 * the status lines showed decides the ending: whether a crashed recording is finalized, and
 * whether a held-back exit is released here or left for the post-pass. Level forwarding keeps its
 * pairing and window cache in the link, shared beyond this listener.
 */
#include "recording/listener.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "core/log.hpp"
#include "core/text.hpp"
#include "recording/capture_link.hpp"
#include "recording/capture_status.hpp"
#include "recording/family.hpp"

namespace vantor::recording {
namespace {

bool starts_with(const std::string& s, std::string_view p) {
  return s.rfind(p, 0) == 0;
}

// Holds what one run of the helper has shown so far. The link is kept by reference, so the
// registered state must outlive the listener.
class Listener {
 public:
  Listener(shell::App& app, std::optional<std::string> family, bool postpass)
      : app_(app), link_(capture_link(app)), family_(std::move(family)), postpass_(postpass) {}

  void line(const std::string& l);
  void terminated(std::optional<int> code);

 private:
  void forward_level(float value);
  std::vector<std::string> visible_labels();
  void crash_finalize(const std::string& family);

  shell::App& app_;
  CaptureLink& link_;
  std::optional<std::string> family_;
  bool postpass_;
  // Once set, a pending exit is no longer released on termination, as the post-pass still has work
  // to do.
  bool postpass_started_ = false;
  bool stopped_seen_ = false;
  std::optional<int> exit_code_;
};

void Listener::line(const std::string& l) {
  const auto& hooks = link_.hooks;
  if (l.size() >= 6 && starts_with(l, "LEVEL ")) {
    auto v = parse_level(l, "LEVEL ");
    // A reading that does not parse is dropped without an event.
    if (!v) return;
    hooks.note_capture_level(app_, 0, *v);
    forward_level(*v);
    return;
  }
  if (l.size() >= 9 && starts_with(l, "SYSLEVEL ")) {
    // This level feeds the hook alone, as channel 1; it is not forwarded to the windows.
    if (auto v = parse_level(l, "SYSLEVEL ")) hooks.note_capture_level(app_, 1, *v);
    return;
  }
  if (l == "STATUS recording" || starts_with(l, "STATUS recording ")) {
    hooks.set_tray_capture_active(app_, true);
    hooks.raise_widget_on_main(app_);
    emit_recording_client(app_, current_recording_client(app_));
  }
  // Matches with or without a path, so a bare stop also counts as seen and later rules out crash
  // finalizing.
  if (l.size() >= 14 && starts_with(l, "STATUS stopped")) {
    stopped_seen_ = true;
    hooks.set_tray_capture_active(app_, false);
    StoppedEvent ev{current_recording_client(app_).has_value(), family_};
    if (!hooks.after_stop_stopped(app_, ev)) hooks.refresh_widget_after_capture(app_);
  }
  if (starts_with(l, "STATUS stopped ")) {
    std::string path = l.substr(15);
    auto f = recording_family(path);
    // With a post-pass, the processing line is published in place of the stopped one. The draft is
    // moved to Processing before the job is spawned, so a quick job cannot be overtaken by that
    // older status.
    if (postpass_) {
      if (f)
        hooks.advance_draft(app_, *f, path, current_recording_client(app_),
                            DraftStatus::Processing);
      publish_capture_status(app_, "STATUS processing " + path, family_);
      postpass_started_ = true;
      hooks.spawn_postpass(app_, path, current_recording_client(app_));
      return;
    }
    if (f) {
      // Without a post-pass the file is already final, so the draft becomes Ready at once and the
      // stopped line still goes out below.
      hooks.advance_draft(app_, *f, path, current_recording_client(app_), DraftStatus::Ready);
      log_capture_event("ready", f);
    }
  }
  handle_capture_status_line(l, family_);
  (void)emit_capture_event(app_, l);
  // The error is published first, then the helper is asked to stop.
  if (l == "ERROR disk_write_failed") (void)write_capture_stdin(app_, "stop\n");
}

void Listener::forward_level(float value) {
  const auto& hooks = link_.hooks;
  auto& lv = link_.levels;
  float out = value;
  if (hooks.perf_flag("vantor-perf-light-widget")) {
    // In this mode two readings make one event: 0.2 is stored and sends nothing, then 0.5 sends
    // 0.5 and empties the slot.
    std::lock_guard lock(lv.pair_mu);
    if (!lv.pair_slot) {
      lv.pair_slot = value;
      return;
    }
    float first = *lv.pair_slot;
    lv.pair_slot.reset();
    // NaN is sorted out by hand because std::max would return it or not depending on argument
    // order. If both are NaN, the result stays NaN.
    if (std::isnan(first))
      out = value;
    else if (std::isnan(value))
      out = first;
    else
      out = std::max(first, value);
  }
  // JSON has no NaN: such a reading goes out as null rather than a broken payload.
  shell::Json payload = std::isfinite(out) ? shell::Json(out) : shell::Json(nullptr);
  if (!hooks.perf_flag("vantor-perf-idle-surfaces")) {
    (void)app_.emit("vantor-capture-level", payload);
    return;
  }
  for (const auto& label : visible_labels())
    (void)app_.emit_to(label, "vantor-capture-level", payload);
}

// Labels of the windows to send levels to, cached for 500 ms so that frequent readings do not each
// cost a trip to the main thread. The cache lock is released before that trip, and the calling
// thread waits for the answer.
std::vector<std::string> Listener::visible_labels() {
  auto& lv = link_.levels;
  auto now = app_.clock()->now();
  {
    std::lock_guard lock(lv.cache_mu);
    if (lv.cache_filled &&
        (now < *lv.cache_filled || now - *lv.cache_filled < std::chrono::milliseconds(500)))
      return lv.cache_labels;
  }
  std::vector<std::string> labels;
  auto done = std::make_shared<std::promise<std::vector<std::string>>>();
  auto f = done->get_future();
  bool posted = app_.run_on_main([this, done] {
    std::vector<std::string> visible;
    for (const auto& label : app_.window_labels()) {
      auto w = app_.get_window(label);
      if (!w) continue;
      auto v = w->is_visible();
      // A window whose visibility cannot be read counts as visible.
      if (!v || *v) visible.push_back(label);
    }
    done->set_value(visible);
  });
  if (posted) {
    try {
      labels = f.get();
    } catch (const std::future_error&) {
      labels = app_.window_labels();
    }
  }
  std::lock_guard lock(lv.cache_mu);
  // The stamp was taken before the trip, so the 500 ms run from the request, not from the answer.
  lv.cache_filled = now;
  lv.cache_labels = labels;
  return labels;
}

// Clears the shared states before calling any hook, so code reached from here no longer sees a
// running recording. Finalizing a crash comes before the exit request, which would otherwise end
// the program with the file unfinished.
void Listener::terminated(std::optional<int> code) {
  const auto& hooks = link_.hooks;
  app_.states().get<RecordingState>().with([](RecordingSlot& s) { s = RecordingSlot{}; });
  app_.states().get<RecordingClientState>().with([](OptClient& c) { c.reset(); });
  app_.states().get<RecordingClockState>().with(
      [](std::optional<RecordingClock>& c) { c.reset(); });
  hooks.set_tray_capture_active(app_, false);
  // Read before the flow hears of the end, since that call may change the phase.
  bool was_live = hooks.after_stop_phase_is_live();
  hooks.after_stop_ended(app_);
  if (was_live) hooks.refresh_widget_after_capture(app_);
  publish_capture_status(app_, "TERMINATED " + std::to_string(code.value_or(-1)), family_);
  exit_code_ = code;
  // A missing exit code also compares unequal to 0, so death by signal counts as a crash. A stop
  // already seen, or an unknown family, rules finalizing out.
  if (code != 0 && !postpass_started_ && !stopped_seen_ && family_) crash_finalize(*family_);
  if (!postpass_started_) {
    if (auto st = app_.states().try_get<PendingExitState>()) {
      // The exchange lets one caller take the pending exit, and clearing the flag also makes the
      // exit watchdog stand down.
      if (st->pending.exchange(false)) app_.request_exit(0);
    }
  }
}

// Tries to rebuild the output of a helper that died without reporting a stop. For "recording-12"
// it needs "recording-12.mic.caf" and writes "recording-12.wav"; without the source the result
// stays empty and is logged as failed.
void Listener::crash_finalize(const std::string& family) {
  const auto& hooks = link_.hooks;
  std::optional<std::string> result;
  auto dir = app_.paths().recordings_dir();
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) {
    auto mic = dir / (family + ".mic.caf");
    if (std::filesystem::exists(mic, ec)) {
      auto out = dir / (family + ".wav");
      // An existing output is removed first, so what lies at that path afterwards does not come
      // from an earlier attempt.
      std::filesystem::remove(out, ec);
      result = hooks.finalize_family(app_, family, out);
    }
  }
  std::string code = exit_code_ ? std::to_string(*exit_code_) : "signal";
  log::warn(log::kCapture, "sidecar_died code=" + code + " family=" + family +
                               " finalize=" + (result ? "ok" : "failed"));
  // Published directly rather than passed through line(), so it starts no post-pass.
  if (result) publish_capture_status(app_, "STATUS stopped " + *result, family);
}

}  // namespace

// The line must begin with the prefix, which both callers check first. The whole rest has to be
// one number: "LEVEL 0.5" gives 0.5, "LEVEL 0.5 x" gives nothing. strtof also reads "nan" and
// "inf", which is why forwarding has to deal with non-finite values.
std::optional<float> parse_level(const std::string& line, std::string_view prefix) {
  auto rest = std::string(text::trim(std::string_view(line).substr(prefix.size())));
  if (rest.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  float v = std::strtof(rest.c_str(), &end);
  if (end != rest.c_str() + rest.size()) return std::nullopt;
  // strtof accepts hex floats and leading spaces, which the protocol never writes.
  if (rest.find_first_of("xX") != std::string::npos) return std::nullopt;
  return v;
}

void run_capture_listener(shell::App& app, std::shared_ptr<platform::ChildEvents> events,
                          std::optional<std::string> family, bool postpass) {
  Listener l(app, std::move(family), postpass);
  // Blocks on the next event and handles them one at a time, so the listener's own fields need no
  // lock.
  while (auto ev = events->next()) {
    switch (ev->kind) {
      case platform::ChildEvent::Kind::Stderr:
      case platform::ChildEvent::Kind::Error:
        break;
      case platform::ChildEvent::Kind::Stdout: {
        // Invalid bytes are replaced rather than rejected, so a damaged line is still handled.
        auto decoded = text::utf8_lossy(ev->line);
        auto trimmed = std::string(text::trim(decoded));
        if (!trimmed.empty()) l.line(trimmed);
        break;
      }
      case platform::ChildEvent::Kind::Terminated:
        l.terminated(ev->code);
        return;
    }
  }
}

}  // namespace vantor::recording
