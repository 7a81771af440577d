/*
 * Enforces the size limits on entry names and keeps entries in a map guarded by one mutex. Each
 * read, write or remove checks its names first, then takes the mutex, counts the call and looks
 * for an armed fault, and only then touches the entries. A rejected name is therefore neither
 * counted nor able to trigger a fault.
 */
#include "secure_store/credentials.hpp"

#include <thread>

namespace vantor::secure_store {

namespace {

std::string too_long(const char* attribute, size_t limit) {
  return std::string("Attribute '") + attribute + "' is longer than platform limit of " +
         std::to_string(limit) + " chars";
}

}  // namespace

std::string target_name(const std::string& service, const std::string& user) {
  return user + "." + service;
}

// The target's length is user plus service plus one for the dot. A user of 513 bytes passes the
// first test and one of 514 is refused, however short the service is.
Status check_entry(const std::string& service, const std::string& user) {
  if (user.size() > kMaxUserBytes) return error(too_long("user", kMaxUserBytes));
  auto target = target_name(service, user);
  if (target.empty()) return error("Attribute target is invalid: cannot be empty");
  if (target.size() > kMaxTargetBytes) return error(too_long("target", kMaxTargetBytes));
  return {};
}

// Call with mu_ held, as it changes calls_ and reads faults_. Counting comes before the lookup, so
// a call that fails by an armed fault counts too. The fault is not used up and hits later calls as
// well.
Status MemoryCredentials::fault(Op op, const std::string& user) {
  ++calls_[op];
  auto it = faults_.find({op, user});
  if (it == faults_.end()) return {};
  return error(it->second);
}

Result<std::optional<Blob>> MemoryCredentials::read(const std::string& service,
                                                    const std::string& user) {
  if (auto c = check_entry(service, user); !c) return c.error();
  std::unique_lock lock(mu_);
  if (auto f = fault(Op::Read, user); !f) return f.error();
  auto it = entries_.find(target_name(service, user));
  std::optional<Blob> out;
  if (it != entries_.end()) out = it->second;
  lock.unlock();
  // Let other threads in between entry operations, as a remote store would.
  std::this_thread::yield();
  return out;
}

Status MemoryCredentials::write(const std::string& service, const std::string& user,
                                const Blob& bytes) {
  if (auto c = check_entry(service, user); !c) return c;
  std::unique_lock lock(mu_);
  if (auto f = fault(Op::Write, user); !f) return f;
  // Tested after fault(), so an oversized write is still counted and an armed fault's text takes
  // precedence over this one.
  if (bytes.size() > kMaxSecretBytes)
    return error("Attribute 'secret' is longer than platform limit of 2560 chars");
  entries_[target_name(service, user)] = bytes;
  lock.unlock();
  std::this_thread::yield();
  return {};
}

Status MemoryCredentials::remove(const std::string& service, const std::string& user) {
  if (auto c = check_entry(service, user); !c) return c;
  std::unique_lock lock(mu_);
  if (auto f = fault(Op::Remove, user); !f) return f;
  entries_.erase(target_name(service, user));
  lock.unlock();
  std::this_thread::yield();
  return {};
}

void MemoryCredentials::fail_on(Op op, const std::string& user, std::string text) {
  std::lock_guard lock(mu_);
  faults_[{op, user}] = std::move(text);
}

std::vector<std::string> MemoryCredentials::targets() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  for (const auto& [t, b] : entries_) out.push_back(t);
  return out;
}

uint64_t MemoryCredentials::calls(Op op) const {
  std::lock_guard lock(mu_);
  auto it = calls_.find(op);
  return it == calls_.end() ? 0 : it->second;
}

}  // namespace vantor::secure_store
