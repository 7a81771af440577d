// One credential entry per (service, user name): the raw store under the secure store's chunks.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace vantor::secure_store {

using Blob = std::vector<uint8_t>;

inline constexpr size_t kMaxUserBytes = 513;
inline constexpr size_t kMaxTargetBytes = 32767;
inline constexpr size_t kMaxSecretBytes = 2560;

// "K/2" under "com.vantor.desktop" is stored as "K/2.com.vantor.desktop".
std::string target_name(const std::string& service, const std::string& user);

// The attribute checks made before any store access; the failure text otherwise.
Status check_entry(const std::string& service, const std::string& user);

// Failures carry their display text in the error's code.
class CredentialBackend {
 public:
  virtual ~CredentialBackend() = default;
  // The stored bytes, or nothing when there is no such entry.
  virtual Result<std::optional<Blob>> read(const std::string& service, const std::string& user) = 0;
  virtual Status write(const std::string& service, const std::string& user, const Blob& bytes) = 0;
  // Deleting an entry that does not exist succeeds.
  virtual Status remove(const std::string& service, const std::string& user) = 0;
};

// Entries kept in memory, for tests. A fault can be armed for one operation on one user name.
class MemoryCredentials final : public CredentialBackend {
 public:
  Result<std::optional<Blob>> read(const std::string& service, const std::string& user) override;
  Status write(const std::string& service, const std::string& user, const Blob& bytes) override;
  Status remove(const std::string& service, const std::string& user) override;

  enum class Op { Read, Write, Remove };
  void fail_on(Op op, const std::string& user, std::string text);
  // Target names of the entries, in byte order.
  std::vector<std::string> targets() const;
  uint64_t calls(Op op) const;

 private:
  Status fault(Op op, const std::string& user);
  mutable std::mutex mu_;
  std::map<std::string, Blob> entries_;
  std::map<std::pair<Op, std::string>, std::string> faults_;
  std::map<Op, uint64_t> calls_;
};

}  // namespace vantor::secure_store
