// libFuzzer target: the helper's command line (arguments separated by NUL bytes). Accepted
// options written back as arguments parse to the same options; a refusal carries a known code;
// the temporary track paths never coincide with the output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "helper/options.hpp"

using namespace vantor::capture;

namespace {

// Two NULs in a row give an empty argument between them, while one at the very end adds nothing:
// "a" and a NUL give just "a". Empty input gives no arguments.
std::vector<std::string> split_args(std::string_view bytes) {
  std::vector<std::string> args;
  while (!bytes.empty()) {
    const size_t nul = bytes.find('\0');
    args.emplace_back(bytes.substr(0, nul));
    if (nul == std::string_view::npos) break;
    bytes.remove_prefix(nul + 1);
  }
  return args;
}

// Any other track selection writes no flag, so the round trip also relies on the parser's default
// for it.
std::vector<std::string> to_args(const Options& o) {
  std::vector<std::string> args{"--out", o.out};
  if (o.tracks == TrackSelection::MicOnly) args.emplace_back("--mic-only");
  if (o.tracks == TrackSelection::SystemOnly) args.emplace_back("--system-only");
  if (o.keep_temps) args.emplace_back("--keep-temps");
  if (o.finalize_temps) args.emplace_back("--finalize-temps");
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed =
      parse_args(split_args(std::string_view(reinterpret_cast<const char*>(data), size)));
  // An abort is what libFuzzer reports as a finding; a refusal with a known code and a message is
  // a normal result and returns 0.
  if (const auto* err = std::get_if<ArgError>(&parsed)) {
    if (err->code != "args" && err->code != "unsupported") std::abort();
    if (err->message.empty()) std::abort();
    return 0;
  }
  const auto& o = std::get<Options>(parsed);
  if (o.out.empty()) std::abort();
  const auto again = parse_args(to_args(o));
  const auto* back = std::get_if<Options>(&again);
  // back is null when the rewritten arguments are refused; testing it first keeps the later
  // comparisons from reading through null.
  if (back == nullptr || back->out != o.out || back->tracks != o.tracks ||
      back->keep_temps != o.keep_temps || back->finalize_temps != o.finalize_temps)
    std::abort();
  const auto kinds = selected_tracks(o.tracks);
  if (kinds.empty() || kinds.size() > 2) std::abort();
  for (auto kind : kinds) {
    const std::string temp = temp_track_path(o.out, kind);
    const std::string ext = "." + std::string(temp_extension(kind));
    // The size test comes before the subtraction, which would wrap around for a path shorter than
    // its extension.
    if (temp == o.out || temp.size() < ext.size() ||
        temp.compare(temp.size() - ext.size(), ext.size(), ext) != 0)
      std::abort();
  }
  return 0;
}
