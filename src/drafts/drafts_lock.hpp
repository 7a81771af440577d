// Serialises every access to "drafts.json" within the process, and keeps what the last access
// saw of it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "drafts/draft.hpp"

namespace vantor::drafts {

// The list the process last read from or wrote to "drafts.json", with the exact bytes it came
// from. A load reuses it only when the file holds those very bytes again, so a change made by
// anyone else is always seen; it only spares parsing an unchanged file.
struct DraftsCache {
  bool valid = false;
  std::string bytes;
  std::vector<Draft> drafts;  // what `bytes` read as
  bool canonical = false;     // `bytes` are what writing `drafts` gives
};

struct DraftsLock {
  std::mutex mu;
  DraftsCache cache;  // only touched with `mu` held
};

}  // namespace vantor::drafts
