/*
 * Turns the command line into options, and those into the tracks to record and their temporary
 * paths. When an option is repeated or two track choices are given, the last one holds.
 * temp_track_path depends on nothing but its arguments, which lets recovery mode find the files
 * that a recording left behind.
 */
#include "helper/options.hpp"

namespace vantor::capture {

std::variant<Options, ArgError> parse_args(const std::vector<std::string>& args) {
  Options o;
  std::optional<std::string> out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--out") {
      if (i + 1 >= args.size()) {
        // Drops an earlier --out as well, so a trailing one without a value ends in the "required"
        // error below.
        out.reset();
        break;
      }
      out = args[++i];
    } else if (a == "--mic-only") {
      o.tracks = TrackSelection::MicOnly;
    } else if (a == "--system-only") {
      o.tracks = TrackSelection::SystemOnly;
    } else if (a == "--keep-temps") {
      o.keep_temps = true;
    } else if (a == "--finalize-temps") {
      o.finalize_temps = true;
    } else if (a == "--wav" || a == "--fused-drift") {
      // accepted for the desktop program's sake; nothing to do
    } else if (a == "--voice-processing") {
      return ArgError{"unsupported", "voice processing is not supported on Windows"};
    } else if (a.size() >= 2 && a.compare(0, 2, "--") == 0) {
      return ArgError{"args", "unknown argument " + a};
    } else {
      return ArgError{"args", "unexpected argument"};
    }
  }
  if (!out || out->empty()) return ArgError{"args", "--out <path> is required"};
  o.out = *out;
  return o;
}

std::vector<TrackKind> selected_tracks(TrackSelection s) {
  switch (s) {
    case TrackSelection::MicOnly:
      return {TrackKind::Mic};
    case TrackSelection::SystemOnly:
      return {TrackKind::System};
    case TrackSelection::Both:
      break;
  }
  return {TrackKind::Mic, TrackKind::System};
}

std::string temp_track_path(const std::string& out, TrackKind kind) {
  const size_t slash = out.rfind('/');
  const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
  const std::string_view name(out.data() + name_start, out.size() - name_start);
  const size_t dot = name.rfind('.');
  // Only the name after the last slash is searched, and a dot at its start is no extension:
  // "a.b/rec" and "a/.rec" stay whole, while "rec.v1.wav" is cut to "rec.v1".
  const bool has_ext = dot != std::string_view::npos && dot > 0 && name != "..";
  std::string base = has_ext ? out.substr(0, name_start + dot) : out;
  return base + "." + std::string(temp_extension(kind));
}

}  // namespace vantor::capture
