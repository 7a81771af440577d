/*
 * Reads an update manifest, compares version numbers, fetches bytes with curl and checks a package
 * against a minisign signature. These steps do not call one another, so their order rests with the
 * caller, and http_get returns bytes that verify_update has not yet seen. UpdaterState keeps the
 * latest manifest and the latest verified file behind one mutex, so that threads can share them.
 */
#include "shell/updater.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace vantor::shell {

Result<UpdateManifest> parse_update_manifest(const Json& m) {
  // The const operator[] of the JSON library must not be given a missing key, so a contains() test
  // comes before each lookup.
  if (!m.is_object() || !m.contains("version") || !m["version"].is_string())
    return error("update_manifest_invalid");
  UpdateManifest out;
  out.version = m["version"].get<std::string>();
  // Notes and date are optional: a missing or non-string value is passed over without an error.
  if (m.contains("notes") && m["notes"].is_string()) out.notes = m["notes"].get<std::string>();
  if (m.contains("pub_date") && m["pub_date"].is_string())
    out.pub_date = m["pub_date"].get<std::string>();
  if (!m.contains("platforms") || !m["platforms"].is_object() ||
      !m["platforms"].contains(kUpdatePlatform))
    return error("update_platform_missing");
  const Json& p = m["platforms"][kUpdatePlatform];
  if (!p.is_object() || !p.contains("url") || !p["url"].is_string() || !p.contains("signature") ||
      !p["signature"].is_string())
    return error("update_manifest_invalid");
  out.url = p["url"].get<std::string>();
  out.signature = p["signature"].get<std::string>();
  return out;
}

namespace {

// Each number as its decimal digits without leading zeros: a manifest may carry any length.
struct Version {
  std::vector<std::string> nums;
  std::string pre;
};

bool number_less(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Without leading zeros the longer digit string is the larger number, and equal lengths compare
  // as text. So 9 sorts below 10, which plain text order would reverse, and no integer can
  // overflow.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](const std::string& x, const std::string& y) {
                                        return x.size() != y.size() ? x.size() < y.size() : x < y;
                                      });
}

std::optional<Version> parse_version(std::string v) {
  if (!v.empty() && (v[0] == 'v' || v[0] == 'V')) v.erase(0, 1);
  // Build metadata is cut off first, so that a dash inside it is not taken for a pre-release:
  // 1.2.3+a-b has none.
  auto plus = v.find('+');
  if (plus != std::string::npos) v.resize(plus);
  Version out;
  auto dash = v.find('-');
  if (dash != std::string::npos) {
    out.pre = v.substr(dash + 1);
    v.resize(dash);
  }
  std::stringstream ss(v);
  std::string part;
  while (std::getline(ss, part, '.')) {
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    const auto first = part.find_first_not_of('0');
    // A part made only of zeros has no other digit to start from and becomes a single 0.
    out.nums.push_back(first == std::string::npos ? "0" : part.substr(first));
  }
  if (out.nums.size() != 3) return std::nullopt;
  return out;
}

size_t on_write(char* data, size_t size, size_t n, void* user) {
  auto* ctx = static_cast<std::pair<Bytes*, const HttpChunk*>*>(user);
  ctx->first->insert(ctx->first->end(), data, data + size * n);
  // curl treats a count other than the one it passed in as a write error and ends the transfer.
  return size * n;
}

}  // namespace

bool version_is_newer(const std::string& candidate, const std::string& current) {
  auto a = parse_version(candidate);
  auto b = parse_version(current);
  // A version that does not parse on either side means no update.
  if (!a || !b) return false;
  if (a->nums != b->nums) return number_less(b->nums, a->nums);
  // With equal numbers a release beats a pre-release: candidate 1.2.0 is newer than 1.2.0-rc1, but
  // not the reverse.
  if (a->pre.empty() != b->pre.empty()) return a->pre.empty();
  return a->pre > b->pre;
}

Status verify_update(const std::string& pubkey_b64, const std::string& signature_b64,
                     const Bytes& package) {
  auto key_file = base64_decode(pubkey_b64);
  if (!key_file) return error("update_key_invalid");
  auto key = parse_minisign_public_key(
      std::string_view(reinterpret_cast<const char*>(key_file->data()), key_file->size()));
  if (!key) return error("update_key_invalid");
  auto sig_file = base64_decode(signature_b64);
  if (!sig_file) return error("signature_invalid");
  return minisign_verify(
      *key, std::string_view(reinterpret_cast<const char*>(sig_file->data()), sig_file->size()),
      package);
}

Result<Bytes> http_get(const std::string& url, const HttpChunk& on_chunk) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://127.0.0.1", 0) != 0 &&
      url.rfind("http://localhost", 0) != 0)
    return error("update_url_not_https");
  CURL* curl = curl_easy_init();
  if (!curl) return error("http_init_failed");
  Bytes body;
  std::pair<Bytes*, const HttpChunk*> ctx{&body, &on_chunk};
  // curl reports running totals while the callback takes increments, so this remembers what was
  // passed on: totals of 1000 and then 1500 give 1000 and 500.
  struct Progress {
    const HttpChunk* cb;
    size_t reported = 0;
  } progress{&on_chunk};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Turns HTTP statuses of 400 and above into a failure, so an error page is not returned as the
  // body.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // Keeps curl from using signals for timeouts, which is needed in a program with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // A stalled transfer ends instead of holding its task for ever.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &ctx);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
  curl_easy_setopt(
      curl, CURLOPT_XFERINFOFUNCTION,
      +[](void* p, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) -> int {
        auto* pr = static_cast<Progress*>(p);
        if (pr->cb && *pr->cb && static_cast<size_t>(dlnow) > pr->reported) {
          std::optional<uint64_t> total;
          // curl gives 0 while the size is unknown, and the callback then gets no total.
          if (dltotal > 0) total = static_cast<uint64_t>(dltotal);
          (*pr->cb)(static_cast<size_t>(dlnow) - pr->reported, total);
          pr->reported = static_cast<size_t>(dlnow);
        }
        return 0;
      });
  CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) return error(std::string("http_failed: ") + curl_easy_strerror(rc));
  return body;
}

void UpdaterState::remember(UpdateManifest m) {
  std::lock_guard lock(mu_);
  manifest_ = std::move(m);
}

std::optional<UpdateManifest> UpdaterState::manifest() const {
  std::lock_guard lock(mu_);
  return manifest_;
}

void UpdaterState::set_verified(std::string version, std::filesystem::path file) {
  std::lock_guard lock(mu_);
  // Both fields change under one lock, so a reader cannot pair a version with another version's
  // file.
  verified_version_ = std::move(version);
  verified_file_ = std::move(file);
}

std::optional<std::filesystem::path> UpdaterState::verified(const std::string& version) const {
  std::lock_guard lock(mu_);
  // An empty stored version means nothing is verified yet, so asking for an empty version finds
  // nothing either.
  if (verified_version_.empty() || verified_version_ != version) return std::nullopt;
  return verified_file_;
}

}  // namespace vantor::shell
