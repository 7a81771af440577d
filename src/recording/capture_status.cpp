/*
 * Turns the capture helper's text lines into log records and into the event that carries the line
 * onward. Publishing does both, record first. Lines are recognised by exact text or by prefix, and
 * one that matches nothing leaves no record but is still emitted. The family in a record comes
 * from the path in the line where there is one, otherwise from the session.
 */
#include "recording/capture_status.hpp"

#include "core/log.hpp"
#include "core/text.hpp"
#include "recording/family.hpp"

namespace vantor::recording {
namespace {

bool starts_with(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

// The caller must have matched the prefix already, because substr throws past the end. With prefix
// 6, "ERROR disk_write_failed" gives "disk_write_failed"; a blank rest gives "unknown".
std::string code_after(const std::string& line, size_t prefix) {
  auto word = text::first_word(std::string_view(line).substr(prefix));
  return word.empty() ? "unknown" : std::string(word);
}

}  // namespace

void log_capture_event(const std::string& status, const OptFamily& family) {
  log::info(log::kCapture,
            "capture_event status=" + status + " family=" + family.value_or("unknown"));
}

// The path wins over the session's family: "/a/recording-12.wav" gives "recording-12" whatever the
// second argument holds.
std::string status_line_family(const std::optional<std::string>& path, const OptFamily& family) {
  if (path) {
    if (auto f = recording_family(*path)) return *f;
  }
  return family.value_or("unknown");
}

void handle_capture_status_line(const std::string& line, const OptFamily& family) {
  if (line == "STATUS paused") return log_capture_event("paused", family);
  if (line == "STATUS resumed") return log_capture_event("resumed", family);
  if (line == "STATUS recording" || starts_with(line, "STATUS recording "))
    return log_capture_event("recording", family);
  // The trailing space requires a path, so a bare "STATUS stopped" leaves no record here. The 15
  // below is this prefix's length.
  if (starts_with(line, "STATUS stopped ")) {
    log::info(log::kCapture, "capture_event status=stopped family=" +
                                 status_line_family(line.substr(15), family));
    return;
  }
  if (starts_with(line, "STATUS processing ")) {
    log::info(log::kCapture, "capture_event status=processing family=" +
                                 status_line_family(line.substr(18), family));
    return;
  }
  if (starts_with(line, "ERROR ")) {
    log::error(log::kCapture, "capture_event status=error code=" + code_after(line, 6) +
                                  " family=" + family.value_or("unknown"));
    return;
  }
  if (starts_with(line, "TERMINATED ")) {
    log::warn(log::kCapture, "capture_event status=terminated code=" + code_after(line, 11) +
                                 " family=" + family.value_or("unknown"));
  }
}

Status emit_capture_event(shell::App& app, const std::string& line) {
  return app.emit("vantor-capture-event", shell::Json(line));
}

void publish_capture_status(shell::App& app, const std::string& line, const OptFamily& family) {
  handle_capture_status_line(line, family);
  (void)emit_capture_event(app, line);
}

}  // namespace vantor::recording
