#include "desktop/wiring.hpp"

#include "after_stop/flow.hpp"
#include "drafts/operations.hpp"
#include "meeting_detect/end_ask.hpp"
#include "perf_telemetry/perf_flags.hpp"
#include "postpass/durations.hpp"
#include "postpass_job/job.hpp"
#include "recording/capture_link.hpp"
#include "recovery/finalize.hpp"
#include "tray/timer.hpp"
#include "widget/widget_ops.hpp"

namespace vantor::desktop {

namespace {

float file_duration(const std::filesystem::path& p) {
  return postpass::wav_duration_secs(p.string());
}

}  // namespace

void wire_modules(shell::App& app) {
  auto& h = recording::capture_link(app).hooks;

  h.perf_flag = [](std::string_view name) {
    const auto& names = perf_telemetry::kPerfFlagNames;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return perf_telemetry::perf_flag(perf_telemetry::PerfFlag(i));
    return false;
  };

  h.begin_draft = [](shell::App& a, const std::string& path, const recording::OptClient& c) {
    auto store = drafts::DraftsStore::for_app(a);
    (void)drafts::begin_recording_draft(store, path, c);
  };
  h.advance_draft = [](shell::App& a, const std::string& family, const std::string& path,
                       const recording::OptClient& c, recording::DraftStatus s) {
    auto store = drafts::DraftsStore::for_app(a);
    drafts::advance_draft(store, family, path, c,
                          s == recording::DraftStatus::Processing ? drafts::DraftStatus::Processing
                                                                  : drafts::DraftStatus::Ready,
                          file_duration);
  };
  h.spawn_postpass = [](shell::App& a, const std::string& path, const recording::OptClient& c) {
    postpass_job::spawn_postpass(a, postpass_job::PostpassJob{path, c});
  };
  h.postpass_in_flight = postpass_job::postpass_in_flight;
  h.finalize_family = recovery::finalize_family;

  h.after_stop_reflecting = [&app] {
    return after_stop::current_state(app).phase == after_stop::Phase::Reflecting;
  };
  h.after_stop_phase_is_live = [&app] {
    return after_stop::current_state(app).phase == after_stop::Phase::Live;
  };
  h.after_stop_stopped = [](shell::App& a, const recording::StoppedEvent& e) {
    return after_stop::feed_after_stop_stopped(a, e.family, e.upload);
  };
  h.after_stop_ended = [](shell::App& a) {
    after_stop::feed_after_stop_event(a, after_stop::ev::Ended{});
  };
  h.after_stop_recording_started = after_stop::after_stop_recording_started;

  h.raise_widget_on_main = widget::raise_widget_on_main;
  h.show_widget_for_recording = [](shell::App& a) {
    (void)a.run_on_main([&a] { widget::rebuild_widget_window(a); });
  };
  h.refresh_widget_after_capture = widget::refresh_widget_window;
  h.set_tray_capture_active = tray::set_tray_capture_active;
  h.note_capture_level = [](shell::App& a, uint8_t channel, float level) {
    meeting_detect::note_capture_level(a, channel, level);
  };
}

}  // namespace vantor::desktop
