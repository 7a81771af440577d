// Serialises every access to "drafts.json" within the process.
#pragma once

#include <mutex>

namespace vantor::drafts {

struct DraftsLock {
  std::mutex mu;
};

}  // namespace vantor::drafts
