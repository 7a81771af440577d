/*
 * Tracks running uploads and their stop requests by key, in two sets held as a state of the app.
 * begin claims a key, cancel marks it, is_cancelled reads the mark and end releases both; a
 * successful begin must be matched by end, or the key stays taken.
 */
#include "upload/upload_sets.hpp"

#include "shell/app.hpp"

namespace vantor::upload {

bool UploadSets::begin(const std::string& key) {
  std::lock_guard lock(mu_);
  // insert tests and claims in one step, so of two racing callers one gets true.
  return in_flight_.insert(key).second;
}

bool UploadSets::cancel(const std::string& key) {
  std::lock_guard lock(mu_);
  if (!in_flight_.count(key)) return false;
  cancelled_.insert(key);
  return true;
}

bool UploadSets::is_cancelled(const std::string& key) const {
  std::lock_guard lock(mu_);
  return cancelled_.count(key) != 0;
}

void UploadSets::end(const std::string& key) {
  std::lock_guard lock(mu_);
  in_flight_.erase(key);
  cancelled_.erase(key);
}

bool UploadSets::in_flight(const std::string& key) const {
  std::lock_guard lock(mu_);
  return in_flight_.count(key) != 0;
}

UploadSets& upload_sets(shell::App& app) {
  if (auto s = app.states().try_get<UploadSets>()) return *s;
  app.states().emplace<UploadSets>();  // a racing first use keeps whichever came first
  return app.states().get<UploadSets>();
}

}  // namespace vantor::upload
