/*
 * Passes log records to one installed sink and provides three kinds: a size-limited file for
 * capture targets, an in-memory list and a fan-out to several sinks. Levels beyond Info are
 * dropped before the sink is reached, and the file sink repeats that test because it can also be
 * called directly. Control characters are escaped, so a record always takes exactly one line in
 * the file.
 */
#include "core/log.hpp"

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "core/paths.hpp"

namespace vantor::log {
namespace {

// The facade's sink. std::atomic<shared_ptr> keeps install and write race-free.
std::atomic<std::shared_ptr<Sink>>& facade() {
  // Built on first use, so it works during static initialisation too. It holds null until install
  // is called.
  static std::atomic<std::shared_ptr<Sink>> sink;
  return sink;
}

}  // namespace

const char* level_name(Level level) {
  switch (level) {
    case Level::Error:
      return "ERROR";
    case Level::Warn:
      return "WARN";
    case Level::Info:
      return "INFO";
    case Level::Debug:
      return "DEBUG";
    case Level::Trace:
      return "TRACE";
  }
  return "INFO";
}

void install(std::shared_ptr<Sink> sink) {
  facade().store(std::move(sink));
}
void uninstall() {
  facade().store(nullptr);
}

bool enabled(Level level) {
  return level <= Level::Info && facade().load() != nullptr;
}

void write(Level level, std::string_view target, std::string_view message) {
  if (level > Level::Info) return;
  // The loaded pointer shares ownership, so an uninstall on another thread cannot destroy the sink
  // during this write.
  auto sink = facade().load();
  if (sink) sink->write(level, target, message);
}

bool capture_log_filter(std::string_view target) {
  return target.size() >= kCapture.size() && target.substr(0, kCapture.size()) == kCapture;
}

std::string escape_control(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  static const char* hex = "0123456789abcdef";
  // unsigned char matters: as negative values, bytes from 0x80 up would pass the test for < 0x20.
  // As it is, UTF-8 text goes through unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Two hex digits, high half first: byte 0x1b becomes \x1b.
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 0xf];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string format_line(std::chrono::system_clock::time_point when, std::string_view target,
                        Level level, std::string_view message) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  // Gives UTC and fills a local struct instead of the static one that gmtime shares between
  // threads.
  gmtime_r(&t, &tm);
  char stamp[96];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions.
  std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d][%02d:%02d:%02d]", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string line = stamp;
  line += '[';
  line += escape_control(target);
  line += "][";
  line += level_name(level);
  line += "] ";
  line += escape_control(message);
  line += '\n';
  return line;
}

CaptureLogFile::CaptureLogFile(std::filesystem::path file, std::shared_ptr<const Clock> clock,
                               uint64_t max_bytes)
    : path_(std::move(file)), clock_(std::move(clock)), max_bytes_(max_bytes) {}

// The caller must hold mu_. A failure to create the folder is ignored, because the open that
// follows then decides.
bool CaptureLogFile::open_locked() {
  (void)AppPaths::create_private_dirs(path_.parent_path());
  fd_.reset(open_private_append(path_));
  if (!fd_.valid()) return false;
  struct stat st {};
  // Appending may continue an existing file, so its present length counts towards the limit. If
  // fstat fails, counting starts at 0.
  size_ = ::fstat(fd_.get(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  return true;
}

void CaptureLogFile::write(Level level, std::string_view target, std::string_view message) {
  if (level > Level::Info || !capture_log_filter(target)) return;
  std::string line = format_line(clock_->system_now(), target, level, message);
  std::lock_guard lock(mu_);
  if (!fd_.valid() && !open_locked()) {
    std::fprintf(stderr, "capture log: cannot open %s\n", path_.c_str());
    return;
  }
  // The file is deleted and begun anew, with no old copy kept. With a limit of 100 and 80 bytes
  // written, a 20-byte line fits and a 21-byte line starts over. An empty file accepts even a line
  // above the limit, since deleting it would gain nothing.
  if (size_ != 0 && size_ + line.size() > max_bytes_) {
    fd_.reset();
    std::error_code ec;
    // If removal fails, the reopened file is the old one and open_locked picks up its real size.
    std::filesystem::remove(path_, ec);
    if (!open_locked()) {
      std::fprintf(stderr, "capture log: cannot reopen %s\n", path_.c_str());
      return;
    }
  }
  if (!write_all(fd_.get(), line)) {
    std::fprintf(stderr, "capture log: write failed\n");
    return;
  }
  size_ += line.size();
}

void MemorySink::write(Level level, std::string_view target, std::string_view message) {
  std::lock_guard lock(mu_);
  // Copies the text, since the views may not outlive the call.
  records_.push_back({level, std::string(target), std::string(message)});
}

std::vector<MemorySink::Record> MemorySink::records() const {
  std::lock_guard lock(mu_);
  return records_;
}

std::vector<std::string> MemorySink::messages(std::string_view target_prefix) const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  // Compares the start of the target only; an empty prefix selects every record.
  for (const auto& r : records_)
    if (r.target.compare(0, target_prefix.size(), target_prefix) == 0) out.push_back(r.message);
  return out;
}

void MemorySink::clear() {
  std::lock_guard lock(mu_);
  records_.clear();
}

void TeeSink::write(Level level, std::string_view target, std::string_view message) {
  // Runs the sinks in order on the caller's thread, leaving filtering to each one.
  for (auto& s : sinks_) s->write(level, target, message);
}

}  // namespace vantor::log
