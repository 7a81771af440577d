// The logging facade and the capture log file. Records carry a level, a target
// ("vantor::capture::drafts") and a message ("event key=value ..."). Only targets beginning with
// "vantor::capture" at Info and above reach the file.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.hpp"
#include "core/unique_fd.hpp"

namespace vantor::log {

enum class Level : uint8_t { Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

const char* level_name(Level level);

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void write(Level level, std::string_view target, std::string_view message) = 0;
};

// The facade is the one process-wide logger (like any logging facade); it is installed once at
// start-up, before other threads exist, and tests install their own.
void install(std::shared_ptr<Sink> sink);
void uninstall();
// Whether records of this level are formatted at all (the limit is Info).
bool enabled(Level level);
void write(Level level, std::string_view target, std::string_view message);
inline void error(std::string_view target, std::string_view m) {
  write(Level::Error, target, m);
}
inline void warn(std::string_view target, std::string_view m) {
  write(Level::Warn, target, m);
}
inline void info(std::string_view target, std::string_view m) {
  write(Level::Info, target, m);
}

inline constexpr std::string_view kCapture = "vantor::capture";
inline constexpr std::string_view kDrafts = "vantor::capture::drafts";
inline constexpr std::string_view kUpload = "vantor::capture::upload";
inline constexpr std::string_view kDictation = "vantor::capture::dictation";
inline constexpr std::string_view kSingleInstance = "vantor::capture::single_instance";

// True when the record goes to the capture log: a plain byte prefix test on the target.
bool capture_log_filter(std::string_view target);

// Control characters become visible escapes so that one record stays one line.
std::string escape_control(std::string_view text);

// "[2026-01-05][09:03:07][target][INFO] message\n", time in UTC.
std::string format_line(std::chrono::system_clock::time_point when, std::string_view target,
                        Level level, std::string_view message);

inline constexpr uint64_t kCaptureLogMaxBytes = 512'000;

// Appends formatted lines to "capture.log"; before a line that would take a non-empty file past
// the limit the file is deleted and started anew (no old file is kept).
class CaptureLogFile final : public Sink {
 public:
  CaptureLogFile(std::filesystem::path file, std::shared_ptr<const Clock> clock,
                 uint64_t max_bytes = kCaptureLogMaxBytes);
  void write(Level level, std::string_view target, std::string_view message) override;
  const std::filesystem::path& path() const { return path_; }

 private:
  bool open_locked();
  std::filesystem::path path_;
  std::shared_ptr<const Clock> clock_;
  uint64_t max_bytes_;
  std::mutex mu_;
  UniqueFd fd_;
  uint64_t size_ = 0;
};

// Keeps records in memory; for tests and for diagnostics.
class MemorySink final : public Sink {
 public:
  struct Record {
    Level level;
    std::string target;
    std::string message;
  };
  void write(Level level, std::string_view target, std::string_view message) override;
  std::vector<Record> records() const;
  std::vector<std::string> messages(std::string_view target_prefix = "") const;
  void clear();

 private:
  mutable std::mutex mu_;
  std::vector<Record> records_;
};

// Sends each record to several sinks.
class TeeSink final : public Sink {
 public:
  explicit TeeSink(std::vector<std::shared_ptr<Sink>> sinks) : sinks_(std::move(sinks)) {}
  void write(Level level, std::string_view target, std::string_view message) override;

 private:
  std::vector<std::shared_ptr<Sink>> sinks_;
};

}  // namespace vantor::log
