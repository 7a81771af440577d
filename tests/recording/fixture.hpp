// The headless program with a scripted fake helper and hooks that record what recording control
// asked of the rest of the program.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/log.hpp"
#include "recording/capture_link.hpp"
#include "tests/support/program.hpp"
#include "tests/support/temp_dir.hpp"

namespace vantor::testing {

namespace fs = std::filesystem;

using vantor::testing::read_file;
using vantor::testing::TempDir;

// Calls the hooks received, as words ("begin_draft <path>", "tray true", ...).
struct HookLog {
  // Hooks can fire on pool threads while the test thread reads, so adding and copying both take
  // this lock.
  std::mutex mu;
  std::vector<std::string> calls;
  void add(std::string s) {
    std::lock_guard lock(mu);
    calls.push_back(std::move(s));
  }
  // Returns a copy, so a caller can search or count without holding the lock.
  std::vector<std::string> snapshot() {
    std::lock_guard lock(mu);
    return calls;
  }
  // Matches a whole entry, not a part of one: "tray" does not find "tray true".
  bool has(const std::string& s) {
    auto c = snapshot();
    return std::find(c.begin(), c.end(), s) != c.end();
  }
};

// The hooks capture this object's address, so it has to stay in place while the app can still call
// them.
struct Program : HeadlessProgram {
  HookLog hooks;
  std::map<std::string, bool> flags;
  // What the finalize_family hook answers; nullopt stands for a failed finalize.
  std::optional<std::string> finalize_answer;
  bool flow_enabled = false;  // the after-stop flow's answer to a stop

  // The environment variables belong to the whole process, so a later Program in the same process
  // points the helper at its own script and log.
  explicit Program(const std::string& script = "")
      : HeadlessProgram({.build = with_sidecar(FAKE_CAPTURE), .memory_log = true}) {
    set_script(script);
    setenv("FAKE_LOG", (dir.path / "helper.log").c_str(), 1);
    wire_hooks();
  }
  // The members here are destroyed before the base that holds the app, so pool jobs must finish
  // first or a hook would touch a dead log.
  ~Program() { app->pool().wait_idle(); }

  void set_script(const std::string& script) {
    std::ofstream(dir.path / "script.txt") << script;
    setenv("FAKE_SCRIPT", (dir.path / "script.txt").c_str(), 1);
  }
  std::string helper_log() { return read_file(dir.path / "helper.log"); }

  void wire_hooks() {
    auto& h = recording::capture_link(*app).hooks;
    // A flag that is not listed counts as off. Using find keeps the lookup from inserting into the
    // map, which matters when two sessions ask at once.
    h.perf_flag = [this](std::string_view f) {
      auto it = flags.find(std::string(f));
      return it != flags.end() && it->second;
    };
    h.begin_draft = [this](shell::App&, const std::string& p, const recording::OptClient& c) {
      hooks.add("begin_draft " + p + (c ? " client=" + c->id : ""));
    };
    h.advance_draft = [this](shell::App&, const std::string& f, const std::string& p,
                             const recording::OptClient&, recording::DraftStatus s) {
      hooks.add("advance_draft " + f + " " + p + " " +
                (s == recording::DraftStatus::Processing ? "processing" : "ready"));
    };
    h.spawn_postpass = [this](shell::App&, const std::string& p, const recording::OptClient&) {
      hooks.add("spawn_postpass " + p);
    };
    h.set_tray_capture_active = [this](shell::App&, bool on) {
      hooks.add(std::string("tray ") + (on ? "true" : "false"));
    };
    h.raise_widget_on_main = [this](shell::App&) { hooks.add("raise_widget"); };
    h.show_widget_for_recording = [this](shell::App& a) {
      hooks.add(std::string("show_widget main=") + (a.is_main_thread() ? "yes" : "no"));
    };
    h.after_stop_recording_started = [this](shell::App&) { hooks.add("after_stop_started"); };
    h.after_stop_stopped = [this](shell::App&, const recording::StoppedEvent& e) {
      hooks.add(std::string("after_stop_stopped upload=") + (e.upload ? "1" : "0") +
                " family=" + e.family.value_or("-"));
      return flow_enabled;
    };
    h.after_stop_ended = [this](shell::App&) { hooks.add("after_stop_ended"); };
    // The channel is cast to int because a uint8_t would print as a character; channel 0 at 0.25
    // becomes "level 0 0.25".
    h.note_capture_level = [this](shell::App&, uint8_t ch, float v) {
      std::ostringstream s;
      s << "level " << int(ch) << " " << v;
      hooks.add(s.str());
    };
    h.finalize_family = [this](shell::App&, const std::string& f, const fs::path& out) {
      hooks.add("finalize " + f + " " + out.string());
      return finalize_answer;
    };
  }

  shell::InvokeAnswer call(const std::string& name, shell::Json args = shell::Json::object()) {
    return app->invoke_wait("main", name, std::move(args));
  }

  // Waits until the recording slot is idle again (the listener saw the helper end).
  void wait_idle() {
    // Pumping on each round lets work meant for the main thread run while we wait. The wait is
    // bounded at 1000 rounds of 5 ms, about five seconds.
    for (int i = 0; i < 1000 && recording::is_recording(*app); ++i) {
      app->pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The pool drains first, so the last pump also handles what its jobs queued for this thread.
    app->pool().wait_idle();
    app->pump();
  }
};

}  // namespace vantor::testing
