// The uploader's HTTP client over libcurl: the system's CA store, http and https only, no
// redirects followed, one time-out per request. Connections are kept between requests.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "upload/http_transport.hpp"

namespace vantor::upload {

// Nothing when libcurl cannot make a handle.
Result<std::unique_ptr<HttpTransport>> make_curl_transport(
    std::chrono::milliseconds timeout = kRequestTimeout);

// `location` resolved as a relative reference against `endpoint`: "upload_bad_endpoint" when the
// endpoint is no URL, "upload_bad_location" when the reference cannot be resolved. An empty
// location names the endpoint itself.
Result<std::string> resolve_location(std::string_view endpoint, std::string_view location);

}  // namespace vantor::upload
