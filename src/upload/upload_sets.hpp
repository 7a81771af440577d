// Which recordings are uploading now and which of those were asked to stop, by path key (the
// guarded path as text). A registered state, made on first use.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace vantor::shell {
class App;
}

namespace vantor::upload {

class UploadSets {
 public:
  // False when an upload of the key already runs.
  bool begin(const std::string& key);
  // Marks a running upload to stop; false (and no mark) when none runs.
  bool cancel(const std::string& key);
  bool is_cancelled(const std::string& key) const;
  // The upload ended: both marks go together.
  void end(const std::string& key);
  bool in_flight(const std::string& key) const;

 private:
  // One mutex for both sets: a cancel that tests and marks while the upload ends cannot leave a
  // mark behind for the next upload of the same file.
  mutable std::mutex mu_;
  std::set<std::string> in_flight_;
  std::set<std::string> cancelled_;
};

UploadSets& upload_sets(shell::App& app);

}  // namespace vantor::upload
