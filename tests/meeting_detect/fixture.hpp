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

#include "meeting_detect/consent_store.hpp"
#include "meeting_detect/detection.hpp"
#include "meeting_detect/state.hpp"
#include "settings/settings_writer.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/program.hpp"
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

struct Program : vantor::testing::HeadlessProgram {
  std::shared_ptr<md::FixtureConsentStore> store;

  Program() : Program(std::make_shared<md::FixtureConsentStore>()) {}
  // Settings writes go through `spawn` instead of detached threads.
  explicit Program(vantor::settings::SettingsWriter::Spawn spawn)
      : Program(std::make_shared<md::FixtureConsentStore>(), std::move(spawn)) {}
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
  // The scanner holds the store before the main window exists, so the store is made first.
  explicit Program(std::shared_ptr<md::FixtureConsentStore> consent,
                   vantor::settings::SettingsWriter::Spawn spawn = nullptr)
      : HeadlessProgram({.paths =
                             [](const fs::path& temp) {
                               return vantor::AppPaths::at(temp / "data" / "com.vantor.desktop");
                             },
                         .wiring = vantor::testing::Wiring::Assembled,
                         .own_states =
                             [spawn](vantor::shell::HeadlessApp& app) {
                               if (spawn)
                                 app.states().emplace<vantor::settings::SettingsWriter>(spawn);
                             },
                         .prepare =
                             [consent](vantor::shell::HeadlessApp& app) {
                               app.states().manage(std::make_shared<md::MeetingScanner>(consent));
                             }}),
        store(std::move(consent)) {}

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
