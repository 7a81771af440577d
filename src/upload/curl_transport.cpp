/*
 * Sends one HTTP request at a time through a single libcurl easy handle, and resolves a Location
 * value with libcurl's URL parser. make_curl_transport hands out a transport that owns its handle;
 * each send clears the handle's options, sets them again from the request, performs it and returns
 * the status with the headers on_header gathered. Both public functions run the process-wide
 * libcurl set-up first. A status such as 404 is an ordinary response here; an error means the
 * request did not complete.
 */
#include "upload/curl_transport.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace vantor::upload {
namespace {

void init_curl_once() {
  static std::once_flag once;
  // Threads that make their first transport together wait here until the one global set-up is
  // done.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
  // char can hold.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim_ows(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // A header line arrives with its line end attached, so " 42\r\n" has to lose that too before it
  // can be read as "42".
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Headers of the final response: a new status line (after "100 Continue") starts afresh.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* headers = static_cast<std::map<std::string, std::string>*>(user);
  std::string_view line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    headers->clear();
    return size * count;
  }
  auto colon = line.find(':');
  // The blank line that ends the headers has no colon and leaves here. The full size is still
  // returned, because libcurl takes a different count as a failure and aborts the transfer.
  if (colon == std::string_view::npos || colon == 0) return size * count;
  // emplace leaves an existing key alone, which is how the first value of a repeated header wins.
  headers->emplace(lower(line.substr(0, colon)), std::string(trim_ows(line.substr(colon + 1))));
  return size * count;
}

// Response bodies are never read.
size_t on_body(char*, size_t size, size_t count, void*) {
  // Counting the bytes as handled discards them; with no callback set, libcurl would write the
  // body to stdout.
  return size * count;
}

class CurlTransport final : public HttpTransport {
 public:
  CurlTransport(CURL* handle, std::chrono::milliseconds timeout)
      : handle_(handle), timeout_(timeout) {}
  ~CurlTransport() override { curl_easy_cleanup(handle_); }
  // Two copies would clean up the same handle twice.
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  Result<HttpResponse> send(const HttpRequest& r) override {
    CURL* h = handle_;
    // Drops what the last request set, such as NOBODY after a HEAD, while live connections stay
    // with the handle for reuse.
    curl_easy_reset(h);
    HttpResponse response;
    curl_easy_setopt(h, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.headers);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);

    curl_slist* list = nullptr;
    for (const auto& [name, value] : r.headers)
      list = curl_slist_append(list, (name + ": " + value).c_str());
    if (r.method == "HEAD") {
      curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
      // The body goes straight from the caller's buffer; curl adds no header of its own.
      static const char kEmpty[] = "";
      curl_easy_setopt(h, CURLOPT_POST, 1L);
      // With null POSTFIELDS libcurl would ask its read callback for the body, so a request
      // without one points at an empty string.
      curl_easy_setopt(h, CURLOPT_POSTFIELDS,
                       r.body ? reinterpret_cast<const char*>(r.body) : kEmpty);
      // The size is explicit because the body is binary: libcurl would otherwise stop at the first
      // zero byte.
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body_size));
      // Replaces only the method word, so a PATCH still sends its body the way a POST does.
      if (r.method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, r.method.c_str());
      // A name with a colon and no value tells libcurl to leave that header out.
      list = curl_slist_append(list, "Expect:");
      bool has_type = std::any_of(r.headers.begin(), r.headers.end(),
                                  [](const auto& kv) { return lower(kv.first) == "content-type"; });
      if (!has_type) list = curl_slist_append(list, "Content-Type:");
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);
    CURLcode rc = curl_easy_perform(h);
    long status = 0;
    if (rc == CURLE_OK) curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // libcurl keeps the list's pointer, not a copy, so the list lives through perform and is
    // detached before it is freed.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(list);
    if (rc != CURLE_OK) return error(std::string("http_") + curl_easy_strerror(rc));
    response.status = status;
    return response;
  }

 private:
  CURL* handle_;
  std::chrono::milliseconds timeout_;
};

struct UrlHandle {
  // Owned here so that each early return of resolve_location releases it.
  CURLU* u = curl_url();
  ~UrlHandle() {
    if (u) curl_url_cleanup(u);
  }
};

}  // namespace

Result<std::unique_ptr<HttpTransport>> make_curl_transport(std::chrono::milliseconds timeout) {
  init_curl_once();
  CURL* h = curl_easy_init();
  if (!h) return error("upload_client_failed");
  return std::unique_ptr<HttpTransport>(std::make_unique<CurlTransport>(h, timeout));
}

Result<std::string> resolve_location(std::string_view endpoint, std::string_view location) {
  init_curl_once();
  UrlHandle url;
  if (!url.u) return error("upload_bad_endpoint");
  const unsigned flags = CURLU_NON_SUPPORT_SCHEME;
  if (curl_url_set(url.u, CURLUPART_URL, std::string(endpoint).c_str(), flags) != CURLUE_OK)
    return error("upload_bad_endpoint");
  if (!location.empty()) {
    // Setting a URL on a handle that already holds one resolves it against the first: base path
    // "/files/" with "abc" gives "/files/abc", but base "/files" gives "/abc".
    if (curl_url_set(url.u, CURLUPART_URL, std::string(location).c_str(), flags) != CURLUE_OK)
      return error("upload_bad_location");
  } else {
    // An empty reference names the base without its fragment.
    curl_url_set(url.u, CURLUPART_FRAGMENT, nullptr, 0);
  }
  char* text = nullptr;
  if (curl_url_get(url.u, CURLUPART_URL, &text, 0) != CURLUE_OK || !text)
    return error("upload_bad_location");
  std::string out(text);
  curl_free(text);
  return out;
}

}  // namespace vantor::upload
