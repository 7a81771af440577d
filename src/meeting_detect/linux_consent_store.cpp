/*
 * Answers who uses the microphone or the webcam, in the form the consent store interface expects.
 * Microphone users come from the sound server's recording streams and webcam users from a process
 * scan, with this program's own use left out of both. Each user becomes an entry named after its
 * binary and dated by its process start.
 */
#include "meeting_detect/linux_consent_store.hpp"

#include <unistd.h>

#include "meeting_detect/pulse_streams.hpp"

namespace vantor::meeting_detect {
namespace {

constexpr std::chrono::milliseconds kServerTimeout{1000};

// The capture helper's streams and our own dictation never count as a meeting.
bool ours(const RecordingStream& s, pid_t self) {
  // A stream may carry no process id, so the binary names are checked as well.
  return (s.pid && *s.pid == self) || s.binary == "vantor-capture" || s.binary == "vantor";
}

}  // namespace

LinuxConsentStore::LinuxConsentStore(std::shared_ptr<const Clock> clock, pid_t self,
                                     ProcScanner proc)
    : clock_(std::move(clock)), self_(self), proc_(std::move(proc)) {}

ConsentEntry LinuxConsentStore::entry_for(const std::string& name, std::optional<pid_t> pid) const {
  // In use since its process started; without a readable start, since now.
  std::optional<uint64_t> start;
  if (pid) start = proc_.start_ticks(*pid);
  if (!start) start = unix_ms_to_ticks(clock_->unix_ms());
  return ConsentEntry{name, false, start, 0};
}

std::optional<std::vector<ConsentEntry>> LinuxConsentStore::entries(const std::string& device) {
  std::vector<ConsentEntry> out;
  if (device == kMicrophone) {
    auto streams = list_recording_streams(*clock_, kServerTimeout);
    // No answer from the server is reported as none, which differs from an empty list, where
    // nobody records.
    if (!streams) return std::nullopt;
    for (const auto& s : *streams) {
      // A stream without a binary name cannot be matched to an application.
      if (s.from_monitor || s.binary.empty() || ours(s, self_)) continue;
      out.push_back(entry_for(s.binary, s.pid));
    }
    return out;
  }
  if (device == kWebcam) {
    for (pid_t pid : proc_.webcam_users()) {
      if (pid == self_) continue;
      auto name = proc_.exe_name(pid);
      // The process may have exited since the scan; without a name it is skipped.
      if (!name.empty()) out.push_back(entry_for(name, pid));
    }
    return out;
  }
  // Any other device name has no entries to offer.
  return std::nullopt;
}

std::optional<std::vector<RunningProcess>> LinuxConsentStore::processes() {
  return proc_.processes();
}

std::shared_ptr<ConsentStore> make_linux_consent_store(std::shared_ptr<const Clock> clock) {
  return std::make_shared<LinuxConsentStore>(std::move(clock), ::getpid());
}

}  // namespace vantor::meeting_detect
