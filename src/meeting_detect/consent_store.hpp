// Which applications use the microphone or the webcam, as the detection reads it: per device, the
// applications that used it with the start and stop of their last use, and the running processes
// with their start times. Times share one unit (100-ns ticks since 1601-01-01 UTC).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantor::meeting_detect {

inline constexpr const char* kMicrophone = "microphone";
inline constexpr const char* kWebcam = "webcam";

struct ConsentEntry {
  // Packaged: the package name ("MSTeams_8wekyb3d8bbwe"). Otherwise the program, as a path with
  // '#' separators or a bare binary name.
  std::string name;
  bool packaged = false;
  std::optional<uint64_t> last_used_start;  // none: unreadable
  std::optional<uint64_t> last_used_stop;   // 0: still in use
};

struct RunningProcess {
  std::string name;                 // executable file name
  std::optional<uint64_t> started;  // none: unreadable
};

class ConsentStore {
 public:
  virtual ~ConsentStore() = default;
  // Every application recorded for the device; none when the device's records are unreadable.
  virtual std::optional<std::vector<ConsentEntry>> entries(const std::string& device) = 0;
  // The running processes; none when they cannot be listed.
  virtual std::optional<std::vector<RunningProcess>> processes() = 0;
};

// The normalised names of the applications using the device now: packaged ones first, then the
// others whose program still runs and whose use began after its oldest instance started.
std::vector<std::string> in_use_consent_apps(ConsentStore& store, const std::string& device);

// Scripted store for tests: per device a list of entries, and a process list. Thread-safe.
class FixtureConsentStore final : public ConsentStore {
 public:
  void set_entries(const std::string& device, std::optional<std::vector<ConsentEntry>> entries);
  void set_processes(std::optional<std::vector<RunningProcess>> processes);
  // How many times each device was read.
  int reads(const std::string& device) const;
  int process_reads() const;

  std::optional<std::vector<ConsentEntry>> entries(const std::string& device) override;
  std::optional<std::vector<RunningProcess>> processes() override;

 private:
  mutable std::mutex mu_;
  std::optional<std::vector<ConsentEntry>> mic_, cam_;
  std::optional<std::vector<RunningProcess>> procs_ = std::vector<RunningProcess>{};
  int mic_reads_ = 0, cam_reads_ = 0, proc_reads_ = 0;
};

// Convenience for fixtures: an application of a device in use now (non-packaged entry whose
// process started at `started`), and its running process.
ConsentEntry in_use_program(const std::string& name, uint64_t use_start = 2);
RunningProcess running(const std::string& name, uint64_t started = 1);

}  // namespace vantor::meeting_detect
