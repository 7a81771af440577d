#include "settings/settings_writer.hpp"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "core/atomic_file.hpp"

namespace vantor::settings {

uint64_t SettingsWriter::next_seq() {
  std::lock_guard lock(counter_mu_);
  return ++counter_;
}

bool SettingsWriter::write_settings_file(const WriteRequest& request) {
  std::lock_guard lock(registry_mu_);
  auto it = written_.find(request.path);
  if (it != written_.end() && it->second > request.seq) return false;
  written_[request.path] = request.seq;
  std::error_code ec;
  std::filesystem::create_directories(request.path.parent_path(), ec);
  // Replaced atomically so a crash mid-write never leaves half a settings file.
  return replace_file_atomically(request.path, request.contents).ok();
}

void SettingsWriter::spawn_detached(std::filesystem::path path, std::string contents) {
  WriteRequest req{std::move(path), std::move(contents), next_seq()};
  try {
    std::thread([this, req = std::move(req)] { (void)write_settings_file(req); }).detach();
  } catch (const std::system_error&) {
    std::fprintf(stderr, "failed to spawn thread\n");
    std::abort();
  }
}

}  // namespace vantor::settings
