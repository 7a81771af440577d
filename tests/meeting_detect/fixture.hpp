// A program on the headless shell with the meeting commands bound, a fake clock, a temporary
// local data folder and a scripted consent store.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "desktop/command_bindings.hpp"
#include "desktop/dispatcher.hpp"
#include "desktop/run.hpp"
#include "meeting_detect/consent_store.hpp"
#include "meeting_detect/detection.hpp"
#include "meeting_detect/state.hpp"
#include "settings/settings_writer.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/temp_dir.hpp"

namespace md = vantor::meeting_detect;
namespace fs = std::filesystem;
using vantor::shell::Json;

using vantor::testing::TempDir;

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Waits (briefly, in real time) until a detached writer has put `expected` in the file.
inline bool eventually_equals(const fs::path& p, const std::string& expected) {
  for (int i = 0; i < 2000; ++i) {
    if (fs::exists(p) && read_file(p) == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

struct Program {
  TempDir dir;
  std::shared_ptr<vantor::FakeClock> clock = std::make_shared<vantor::FakeClock>();
  std::unique_ptr<vantor::shell::HeadlessApp> app;
  vantor::desktop::Dispatcher dispatcher;
  std::shared_ptr<md::FixtureConsentStore> store = std::make_shared<md::FixtureConsentStore>();

  Program() {
    app = std::make_unique<vantor::shell::HeadlessApp>(std::vector<std::string>{"vantor"},
                                                       vantor::AppPaths::at(data_dir()), clock);
    vantor::desktop::bind_all_commands(dispatcher);
    vantor::desktop::assemble(*app, dispatcher);
    app->states().manage(std::make_shared<md::MeetingScanner>(store));
    app->create_window(vantor::shell::window_options("main")).value();
  }
  ~Program() {
    // Settings writes run on detached threads that outlive the program object; keep their
    // writer alive so a late one finds it.
    if (auto w = app->states().try_get<vantor::settings::SettingsWriter>())
      new std::shared_ptr<vantor::settings::SettingsWriter>(w);
  }
  fs::path data_dir() const { return dir.path / "data" / "com.vantor.desktop"; }
  fs::path settings_file() const { return data_dir() / "meeting-detection.json"; }

  Json call(const std::string& name, Json args = Json::object()) {
    auto a = app->invoke_wait("main", name, std::move(args));
    if (a.is_error()) return Json{{"error", a.error}};
    return a.json;
  }
  md::MeetingDetectState& meeting() { return app->states().get<md::MeetingDetectState>(); }
  md::MeetingDetect snapshot() { return meeting().snapshot(); }
  bool overlay_open() { return app->get_window("overlay") != nullptr; }

  // The payloads of one event that reached the main window, in order; clears the record.
  std::vector<Json> events(const std::string& name) {
    std::vector<Json> out;
    for (const auto& d : app->delivered("main"))
      if (d.event == name) out.push_back(d.payload);
    return out;
  }
  std::vector<Json> take_events(const std::string& name) {
    auto out = events(name);
    app->clear_delivered();
    return out;
  }

  void mic(std::vector<std::string> programs) {
    std::vector<md::ConsentEntry> entries;
    std::vector<md::RunningProcess> procs;
    for (const auto& p : programs) {
      entries.push_back(md::in_use_program(p));
      procs.push_back(md::running(p));
    }
    store->set_entries(md::kMicrophone, entries);
    processes_ = procs;
    apply_processes();
  }
  void camera(bool on) {
    std::vector<md::ConsentEntry> entries;
    if (on) entries.push_back(md::in_use_program("cheese"));
    store->set_entries(md::kWebcam, entries);
    camera_on_ = on;
    apply_processes();
  }

 private:
  void apply_processes() {
    auto procs = processes_;
    if (camera_on_) procs.push_back(md::running("cheese"));
    store->set_processes(procs);
  }
  std::vector<md::RunningProcess> processes_;
  bool camera_on_ = false;
};

inline Json meeting_payload(const std::string& label, const std::string& key, bool ended,
                            bool can_mute, bool ask_mute) {
  return Json{{"source", label},
              {"sourceKey", key},
              {"ended", ended},
              {"canMute", can_mute},
              {"askMute", ask_mute}};
}
