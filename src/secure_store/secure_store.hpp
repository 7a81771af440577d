// Secret strings for the front end, kept as chunk entries of at most 2560 bytes plus one count
// entry per key. Calls are serialized, so concurrent calls never read back a mix of two values.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "secure_store/credentials.hpp"
#include "shell/command.hpp"

namespace vantor::secure_store {

inline constexpr size_t kChunkBytes = 2560;

// The count entry's value: an optional "+" then ASCII digits fitting 64 bits; anything else is 0.
uint64_t parse_chunk_count(const Blob& blob);

class SecureStore {
 public:
  explicit SecureStore(std::shared_ptr<CredentialBackend> backend) : backend_(std::move(backend)) {}

  // The value, or nothing when the key is absent, a chunk is missing or the bytes are not UTF-8.
  Result<std::optional<std::string>> load(const std::string& service, const std::string& key);
  Status store(const std::string& service, const std::string& key, std::string_view value);
  Status remove(const std::string& service, const std::string& key);

 private:
  Result<std::optional<uint64_t>> read_count(const std::string& service, const std::string& key);
  // Deletes chunks from `first` up to `last`, stopping at the first one that is not there: a huge
  // count never turns into billions of store calls.
  Status delete_chunks(const std::string& service, const std::string& key, uint64_t first,
                       uint64_t last);

  std::shared_ptr<CredentialBackend> backend_;
  std::mutex mu_;
};

// The command bodies; the service name is the application's identifier.
Result<shell::Reply> secure_store_get(SecureStore& store, shell::CommandCall& call);
Result<shell::Reply> secure_store_set(SecureStore& store, shell::CommandCall& call);
Result<shell::Reply> secure_store_remove(SecureStore& store, shell::CommandCall& call);

}  // namespace vantor::secure_store
