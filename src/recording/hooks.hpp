// What recording control calls in other parts of the program (after-stop flow, drafts,
// post-pass, recovery, tray, widget, meeting detection, perf flags). The program wires the real
// ones at start-up; every hook has a harmless default so recording works on its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "recording/states.hpp"
#include "shell/app.hpp"

namespace vantor::recording {

// A recording's end as the listener saw it; the flow adds its own session flags.
struct StoppedEvent {
  bool upload = false;
  std::optional<std::string> family;
};

enum class DraftStatus { Processing = 1, Ready = 2 };

using OptClient = std::optional<RecordingClient>;

struct RecordingHooks {
  std::function<bool(std::string_view flag)> perf_flag = [](std::string_view) { return false; };

  // After-stop flow.
  std::function<bool()> after_stop_reflecting = [] { return false; };
  std::function<bool()> after_stop_phase_is_live = [] { return false; };
  // Feeds the stop; answers whether the flow was enabled.
  std::function<bool(shell::App&, const StoppedEvent&)> after_stop_stopped =
      [](shell::App&, const StoppedEvent&) { return false; };
  std::function<void(shell::App&)> after_stop_ended = [](shell::App&) {};
  std::function<void(shell::App&)> after_stop_recording_started = [](shell::App&) {};

  // Drafts.
  std::function<void(shell::App&, const std::string& path, const OptClient&)> begin_draft =
      [](shell::App&, const std::string&, const OptClient&) {};
  std::function<void(shell::App&, const std::string& family, const std::string& path,
                     const OptClient&, DraftStatus)>
      advance_draft =
          [](shell::App&, const std::string&, const std::string&, const OptClient&, DraftStatus) {};

  // Post-pass and recovery.
  std::function<void(shell::App&, const std::string& path, const OptClient&)> spawn_postpass =
      [](shell::App&, const std::string&, const OptClient&) {};
  std::function<uint64_t()> postpass_in_flight = [] { return uint64_t{0}; };
  // Runs the helper's recovery mode for a family; the output path on success.
  std::function<std::optional<std::string>(shell::App&, const std::string& family,
                                           const std::filesystem::path& out)>
      finalize_family = [](shell::App&, const std::string&, const std::filesystem::path&) {
        return std::optional<std::string>{};
      };

  // Surfaces (all called off the main thread; they dispatch themselves).
  std::function<void(shell::App&)> show_widget_for_recording = [](shell::App&) {};
  std::function<void(shell::App&)> raise_widget_on_main = [](shell::App&) {};
  std::function<void(shell::App&)> refresh_widget_after_capture = [](shell::App&) {};
  std::function<void(shell::App&, bool active)> set_tray_capture_active = [](shell::App&, bool) {};

  // Meeting detection's end-of-recording question.
  std::function<void(shell::App&, uint8_t channel, float level)> note_capture_level =
      [](shell::App&, uint8_t, float) {};
};

}  // namespace vantor::recording
