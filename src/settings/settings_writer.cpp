/*
 * Numbers each write request on the calling thread, then hands it to a spawned body that writes
 * the file unless a higher number has already claimed the path.
 */
#include "settings/settings_writer.hpp"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "core/atomic_file.hpp"

namespace vantor::settings {

uint64_t SettingsWriter::next_seq() {
  std::lock_guard lock(r_->counter_mu);
  return ++r_->counter;
}

bool SettingsWriter::write_settings_file(const WriteRequest& request) {
  return r_->write(request);
}

bool SettingsWriter::Registry::write(const WriteRequest& request) {
  std::lock_guard lock(mu);
  auto it = written.find(request.path);
  if (it != written.end() && it->second > request.seq) return false;
  // Recorded before the write is tried, so even a failed write keeps older requests for this path
  // out.
  written[request.path] = request.seq;
  std::error_code ec;
  std::filesystem::create_directories(request.path.parent_path(), ec);
  // Replaced atomically so a crash mid-write never leaves half a settings file.
  return replace_file_atomically(request.path, request.contents).ok();
}

SettingsWriter::SettingsWriter(Spawn spawn) : spawn_(std::move(spawn)) {}

void SettingsWriter::detached_thread(std::function<void()> body) {
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error&) {
    std::fprintf(stderr, "failed to spawn thread\n");
    std::abort();
  }
}

void SettingsWriter::spawn_detached(std::filesystem::path path, std::string contents) {
  // Numbered here, not in the body, so that bodies running out of order still respect the
  // numbering.
  WriteRequest req{std::move(path), std::move(contents), next_seq()};
  // Captures the registry, not this, so the body can run after the writer is destroyed.
  spawn_([r = r_, req = std::move(req)] { (void)r->write(req); });
}

}  // namespace vantor::settings
