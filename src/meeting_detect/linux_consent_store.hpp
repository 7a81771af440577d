// The consent layer on Linux: microphone users are the sound server's recording streams (sink
// monitors and our own capture and dictation streams left out), webcam users the processes that
// hold /dev/video* open; start times come from /proc.
#pragma once

#include <sys/types.h>

#include <memory>

#include "core/clock.hpp"
#include "meeting_detect/consent_store.hpp"
#include "meeting_detect/proc_scan.hpp"

namespace vantor::meeting_detect {

class LinuxConsentStore final : public ConsentStore {
 public:
  LinuxConsentStore(std::shared_ptr<const Clock> clock, pid_t self,
                    ProcScanner proc = ProcScanner());
  std::optional<std::vector<ConsentEntry>> entries(const std::string& device) override;
  std::optional<std::vector<RunningProcess>> processes() override;

 private:
  ConsentEntry entry_for(const std::string& name, std::optional<pid_t> pid) const;
  std::shared_ptr<const Clock> clock_;
  pid_t self_;
  ProcScanner proc_;
};

std::shared_ptr<ConsentStore> make_linux_consent_store(std::shared_ptr<const Clock> clock);

}  // namespace vantor::meeting_detect
