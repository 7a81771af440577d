// A headless program with every command bound, on a temp folder for local data and documents.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/clock.hpp"
#include "desktop/command_bindings.hpp"
#include "desktop/run.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/temp_dir.hpp"

namespace vantor::zoom_import::testing {

namespace fs = std::filesystem;
using shell::Json;

using vantor::testing::read_file;
using vantor::testing::TempDir;
using vantor::testing::write_file;

struct AppFixture {
  TempDir dir;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  AppPaths paths = AppPaths::at(dir.path / "data", dir.path / "docs");
  fs::path rec = paths.recordings_dir();
  shell::HeadlessApp app;
  desktop::Dispatcher dispatcher;

  explicit AppFixture(std::optional<AppPaths> with = std::nullopt)
      : app({"vantor"}, with.value_or(paths), clock) {
    desktop::bind_all_commands(dispatcher);
    desktop::assemble(app, dispatcher);
    app.create_window(shell::window_options("main")).value();
  }
  ~AppFixture() { app.pool().wait_idle(); }

  shell::InvokeAnswer call(const std::string& name, std::variant<Json, shell::Bytes> payload,
                           std::map<std::string, std::string> headers = {}) {
    return app.invoke_wait("main", name, std::move(payload), std::move(headers));
  }
  // The error text, or "ok:" plus the JSON answer (raw answers as "raw:" plus the bytes).
  std::string outcome(const std::string& name, std::variant<Json, shell::Bytes> payload,
                      std::map<std::string, std::string> headers = {}) {
    auto a = call(name, std::move(payload), std::move(headers));
    if (a.is_error()) return a.error;
    if (a.kind == shell::InvokeAnswer::Kind::Raw)
      return "raw:" + std::string(a.raw.begin(), a.raw.end());
    return "ok:" + a.json.dump();
  }
};

}  // namespace vantor::zoom_import::testing
