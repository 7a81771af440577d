// The HTTP requests the uploader makes, behind an interface so that tests can script the server.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/result.hpp"

namespace vantor::upload {

struct HttpRequest {
  std::string method;  // "HEAD", "POST", "PATCH"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  // The body is borrowed from the caller's buffer for the duration of the request.
  const uint8_t* body = nullptr;
  size_t body_size = 0;
};

struct HttpResponse {
  long status = 0;
  // Names in lower case; the first value of a repeated header wins.
  std::map<std::string, std::string> headers;
  const std::string* header(const std::string& lower_name) const {
    auto it = headers.find(lower_name);
    return it == headers.end() ? nullptr : &it->second;
  }
};

// One blocking client, used by one upload on one thread.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // A response of any status, or an error when the request did not complete (connection,
  // time-out, an unusable URL).
  virtual Result<HttpResponse> send(const HttpRequest& request) = 0;
};

inline constexpr std::chrono::seconds kRequestTimeout{300};

}  // namespace vantor::upload
