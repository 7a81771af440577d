/*
 * Splits a string into numbered chunk entries named key/1, key/2 and so on, with the number of
 * chunks stored under the key itself. Loading reads that count and joins the chunks in order;
 * storing and removing read the old count first to know which chunks may be left to delete. The
 * public methods hold one mutex throughout, and the private helpers rely on it being held. The
 * command functions take the key and value from the call and wrap the outcome as a reply.
 */
#include "secure_store/secure_store.hpp"

#include <string.h>

#include <limits>

#include "core/text.hpp"
#include "shell/app.hpp"

namespace vantor::secure_store {

namespace {

std::string chunk_user(const std::string& key, uint64_t i) {
  return key + "/" + std::to_string(i);
}

// Our copies of secrets are wiped before their memory goes back.
void wipe(Blob& b) {
  // explicit_bzero is used because a compiler may drop a plain memset on a buffer that is about to
  // be freed.
  if (!b.empty()) explicit_bzero(b.data(), b.size());
}
void wipe(std::string& s) {
  if (!s.empty()) explicit_bzero(s.data(), s.size());
}

}  // namespace

uint64_t parse_chunk_count(const Blob& blob) {
  size_t i = 0;
  if (i < blob.size() && blob[i] == '+') ++i;
  if (i == blob.size()) return 0;
  uint64_t v = 0;
  for (; i < blob.size(); ++i) {
    uint8_t c = blob[i];
    if (c < '0' || c > '9') return 0;
    uint64_t d = c - '0';
    // Tests for overflow before multiplying. With v at 1844674407370955161, a digit 5 still fits
    // and gives the 64-bit maximum, while a digit 6 makes the whole count 0.
    if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) return 0;
    v = v * 10 + d;
  }
  return v;
}

Result<std::optional<uint64_t>> SecureStore::read_count(const std::string& service,
                                                        const std::string& key) {
  auto blob = backend_->read(service, key);
  if (!blob) return blob.error();
  // An absent entry stays distinct from a count of 0: load() returns nothing for the first and an
  // empty string for the second.
  if (!*blob) return std::optional<uint64_t>{};
  return std::optional<uint64_t>(parse_chunk_count(**blob));
}

Status SecureStore::delete_chunks(const std::string& service, const std::string& key,
                                  uint64_t first, uint64_t last) {
  for (uint64_t i = first; i <= last && i != 0; ++i) {
    const auto user = chunk_user(key, i);
    // The read is needed to find the end of the chunks, since removing a missing entry succeeds
    // and would not reveal it.
    auto there = backend_->read(service, user);
    if (!there) return there.error();
    if (!*there) break;
    wipe(**there);
    if (auto st = backend_->remove(service, user); !st) return st;
    // Leaves before ++i would wrap to 0.
    if (i == std::numeric_limits<uint64_t>::max()) break;
  }
  return {};
}

Result<std::optional<std::string>> SecureStore::load(const std::string& service,
                                                     const std::string& key) {
  std::lock_guard lock(mu_);
  auto count = read_count(service, key);
  if (!count) return count.error();
  if (!*count) return std::optional<std::string>{};
  std::string buf;
  // The walk ends at the first missing chunk, so a huge count costs one extra read.
  for (uint64_t i = 1; i <= **count && i != 0; ++i) {
    auto part = backend_->read(service, chunk_user(key, i));
    if (!part) {
      wipe(buf);
      return part.error();
    }
    if (!*part) {
      wipe(buf);
      return std::optional<std::string>{};
    }
    buf.append((*part)->begin(), (*part)->end());
    wipe(**part);
    if (i == std::numeric_limits<uint64_t>::max()) break;
  }
  if (!text::is_valid_utf8(buf)) {
    wipe(buf);
    return std::optional<std::string>{};
  }
  return std::optional<std::string>(std::move(buf));
}

Status SecureStore::store(const std::string& service, const std::string& key,
                          std::string_view value) {
  std::lock_guard lock(mu_);
  auto old = read_count(service, key);
  if (!old) return old.error();
  const uint64_t old_n = old->value_or(0);
  // Rounds up: 3000 bytes give 5559 / 2560 = 2 chunks, of 2560 and 440 bytes. If the old count was
  // 3, chunk 3 is deleted at the end. An empty value gives 0 chunks and a count entry of "0".
  const uint64_t n = (value.size() + kChunkBytes - 1) / kChunkBytes;
  for (uint64_t i = 1; i <= n; ++i) {
    const size_t from = (i - 1) * kChunkBytes;
    const size_t len = std::min(kChunkBytes, value.size() - from);
    Blob chunk(value.begin() + from, value.begin() + from + len);
    auto st = backend_->write(service, chunk_user(key, i), chunk);
    wipe(chunk);
    if (!st) return st;
  }
  const auto digits = std::to_string(n);
  // Written after the chunks it counts and before the surplus is deleted, so the count no longer
  // covers the chunks being removed.
  if (auto st = backend_->write(service, key, Blob(digits.begin(), digits.end())); !st) return st;
  return delete_chunks(service, key, n + 1, old_n);
}

Status SecureStore::remove(const std::string& service, const std::string& key) {
  std::lock_guard lock(mu_);
  auto old = read_count(service, key);
  if (!old) return old.error();
  // The count was read beforehand because this deletes it. For an absent key the range becomes 1
  // to 0 and no chunk is touched.
  if (auto st = backend_->remove(service, key); !st) return st;
  return delete_chunks(service, key, 1, old->value_or(0));
}

Result<shell::Reply> secure_store_get(SecureStore& store, shell::CommandCall& call) {
  const std::string service = call.app.config().identifier;
  auto v = store.load(service, call.args.str("key"));
  if (!v) return v.error();
  if (!*v) return shell::Reply(shell::Json(nullptr));
  shell::Json out(**v);
  wipe(**v);
  return shell::Reply(std::move(out));
}

Result<shell::Reply> secure_store_set(SecureStore& store, shell::CommandCall& call) {
  const std::string service = call.app.config().identifier;
  std::string value = call.args.str("value");
  auto st = store.store(service, call.args.str("key"), value);
  // Wiped before the status is checked, so a failed store clears this copy too.
  wipe(value);
  if (!st) return st.error();
  return shell::Reply(shell::Json(nullptr));
}

Result<shell::Reply> secure_store_remove(SecureStore& store, shell::CommandCall& call) {
  const std::string service = call.app.config().identifier;
  if (auto st = store.remove(service, call.args.str("key")); !st) return st.error();
  return shell::Reply(shell::Json(nullptr));
}

}  // namespace vantor::secure_store
