// A headless program with every command bound, on a temp folder for local data and documents.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program.hpp"
#include "tests/support/temp_dir.hpp"

namespace vantor::zoom_import::testing {

namespace fs = std::filesystem;
using shell::Json;

using vantor::testing::read_file;
using vantor::testing::TempDir;
using vantor::testing::write_file;

struct AppFixture : vantor::testing::HeadlessProgram {
  AppPaths paths = own_paths(dir.path);
  fs::path rec = paths.recordings_dir();

  // `with` replaces the program's folders; `paths` and `rec` still name the temp folder's.
  explicit AppFixture(std::optional<AppPaths> with = std::nullopt)
      : HeadlessProgram(
            {.paths = [with](const fs::path& temp) { return with.value_or(own_paths(temp)); },
             .wiring = vantor::testing::Wiring::Assembled}) {}
  ~AppFixture() { app->pool().wait_idle(); }

  static AppPaths own_paths(const fs::path& temp) {
    return AppPaths::at(temp / "data", temp / "docs");
  }

  // The error text, or "ok:" plus the JSON answer (raw answers as "raw:" plus the bytes).
  std::string outcome(const std::string& name, std::variant<Json, shell::Bytes> payload,
                      std::map<std::string, std::string> headers = {}) {
    auto a = app->invoke_wait("main", name, std::move(payload), std::move(headers));
    if (a.is_error()) return a.error;
    if (a.kind == shell::InvokeAnswer::Kind::Raw)
      return "raw:" + std::string(a.raw.begin(), a.raw.end());
    return "ok:" + a.json.dump();
  }
};

}  // namespace vantor::zoom_import::testing
