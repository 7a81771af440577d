// libFuzzer target: a deep link as the shell hands it over. A parsed URL has a lower-case scheme
// of URL characters, and its scheme and host written back as "scheme://host" parse to the same.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/deep_links.hpp"

using vantor::desktop::parse_url;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto url = parse_url(text);
  if (!url) return 0;
  if (url->scheme.empty()) std::abort();
  for (unsigned char c : url->scheme)
    if (std::isupper(c) || !(std::isalnum(c) || c == '+' || c == '-' || c == '.')) std::abort();
  if (!url->host) return 0;
  for (unsigned char c : *url->host)
    if (c <= 0x20 || c == 0x7f || c == '/' || c == '?' || c == '#' || c == '@') std::abort();
  const auto again = parse_url(url->scheme + "://" + *url->host);
  if (!again || again->scheme != url->scheme || again->host != url->host) std::abort();
  (void)vantor::desktop::host_reveals_main(*url->host);
  return 0;
}
