// libFuzzer target: the body a later launch sends to the running instance. Decoding refuses with
// its code or gives a message that encodes to a length-prefixed body decoding to the same. The
// deep link taken from its arguments is the second argument, of the program's scheme, and every
// second argument that parses as a URL of that scheme is taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/deep_links.hpp"
#include "desktop/plugins.hpp"
#include "platform/single_instance.hpp"

using namespace vantor::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const auto m = decode_instance_message(body);
  if (!m.ok()) {
    if (m.error().code != "bad_instance_message") std::abort();
    return 0;
  }
  const std::string wire = encode_instance_message(*m);
  if (wire.size() < 4) std::abort();
  uint32_t n = 0;
  for (int i = 0; i < 4; ++i)
    n |= static_cast<uint32_t>(static_cast<unsigned char>(wire[i])) << (8 * i);
  if (n != wire.size() - 4) std::abort();
  const auto back = decode_instance_message(wire.substr(4));
  if (!back.ok() || back->cwd != m->cwd || back->args != m->args) std::abort();

  const auto link = vantor::desktop::deep_link_from_args(m->args, {"vantor"});
  if (link && (m->args.size() < 2 || *link != m->args[1])) std::abort();
  if (m->args.size() >= 2) {
    const auto url = vantor::desktop::parse_url(m->args[1]);
    if (url && url->scheme == "vantor" && !link) std::abort();
  }
  return 0;
}
