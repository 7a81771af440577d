/*
 * Works out which applications are using a device now from its usage records and the process list.
 * Packaged entries are taken at their word, while ordinary programs are checked against the
 * running processes. Names are lowered to one form on both sides so they can be compared. The
 * fixture store serves scripted answers under a mutex and counts the reads.
 */
#include "meeting_detect/consent_store.hpp"

#include <map>

namespace vantor::meeting_detect {
namespace {

// Touches only A to Z, so the bytes of other UTF-8 characters stay intact and the locale has no
// influence.
std::string ascii_lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A use is open when it has a start and its stop is 0. An unreadable time or a start of 0 counts
// as not in use.
bool in_use(const ConsentEntry& e) {
  return e.last_used_start && e.last_used_stop && *e.last_used_start != 0 && *e.last_used_stop == 0;
}

// Keeps what precedes the first underscore: "MSTeams_8wekyb3d8bbwe" becomes "msteams". Without an
// underscore the whole name is kept.
std::string packaged_name(const std::string& raw) {
  return ascii_lower(raw.substr(0, raw.find('_')));
}

// Keeps the part after the last '#': "C:#Apps#Tool.exe" becomes "tool.exe", which matches a
// process's file name.
std::string program_name(const std::string& raw) {
  auto hash = raw.rfind('#');
  return ascii_lower(hash == std::string::npos ? raw : raw.substr(hash + 1));
}

}  // namespace

std::vector<std::string> in_use_consent_apps(ConsentStore& store, const std::string& device) {
  auto entries = store.entries(device);
  if (!entries) return {};
  std::vector<std::string> names;
  struct Program {
    std::string name;
    uint64_t start;
  };
  std::vector<Program> programs;
  for (const auto& e : *entries) {
    if (!in_use(e)) continue;
    if (!e.packaged) {
      programs.push_back({program_name(e.name), *e.last_used_start});
      continue;
    }
    // The store's folder of unpackaged programs is never a package, whatever its case.
    if (ascii_lower(e.name) == "nonpackaged") continue;
    names.push_back(packaged_name(e.name));
  }
  // The process list is read only when there is a program to check.
  if (programs.empty()) return names;

  // Entries outlive their programs: keep those whose program runs and whose use began after its
  // oldest running instance started.
  auto procs = store.processes();
  // Without a process list nothing can be ruled out, so every program with an open use is
  // reported.
  if (!procs) {
    for (auto& p : programs) names.push_back(std::move(p.name));
    return names;
  }
  std::map<std::string, uint64_t> earliest;
  for (const auto& proc : *procs) {
    auto name = ascii_lower(proc.name);
    bool wanted = false;
    for (const auto& p : programs) wanted = wanted || p.name == name;
    if (!wanted) continue;
    // An unreadable start counts as 0, the oldest possible, so the program's entry passes the
    // check below.
    uint64_t started = proc.started.value_or(0);
    auto [it, fresh] = earliest.emplace(name, started);
    if (!fresh && started < it->second) it->second = started;
  }
  for (auto& p : programs) {
    auto it = earliest.find(p.name);
    // With instances started at 50 and 80 the oldest is 50: a use begun at 60 is kept, one begun
    // at 40 is left over from an earlier run and dropped.
    if (it != earliest.end() && p.start >= it->second) names.push_back(std::move(p.name));
  }
  return names;
}

void FixtureConsentStore::set_entries(const std::string& device,
                                      std::optional<std::vector<ConsentEntry>> entries) {
  std::lock_guard lock(mu_);
  (device == kWebcam ? cam_ : mic_) = std::move(entries);
}

void FixtureConsentStore::set_processes(std::optional<std::vector<RunningProcess>> processes) {
  std::lock_guard lock(mu_);
  procs_ = std::move(processes);
}

int FixtureConsentStore::reads(const std::string& device) const {
  std::lock_guard lock(mu_);
  return device == kWebcam ? cam_reads_ : mic_reads_;
}

int FixtureConsentStore::process_reads() const {
  std::lock_guard lock(mu_);
  return proc_reads_;
}

std::optional<std::vector<ConsentEntry>> FixtureConsentStore::entries(const std::string& device) {
  std::lock_guard lock(mu_);
  if (device == kWebcam) {
    ++cam_reads_;
    return cam_;
  }
  // An unknown device answers like unreadable records and is not counted as a read.
  if (device != kMicrophone) return std::nullopt;
  ++mic_reads_;
  return mic_;
}

std::optional<std::vector<RunningProcess>> FixtureConsentStore::processes() {
  std::lock_guard lock(mu_);
  ++proc_reads_;
  return procs_;
}

// The stop of 0 marks the use as open. The default start of 2 lies after the default process start
// of 1 in running, so the pair passes the check.
ConsentEntry in_use_program(const std::string& name, uint64_t use_start) {
  return ConsentEntry{name, false, use_start, 0};
}

RunningProcess running(const std::string& name, uint64_t started) {
  return RunningProcess{name, started};
}

}  // namespace vantor::meeting_detect
