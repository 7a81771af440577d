#include "helper/run.hpp"

#include <signal.h>

#include "helper/options.hpp"
#include "helper/recording.hpp"

namespace vantor::capture {

void run_capture_helper(const std::vector<std::string>& args, Runtime& rt) {
  // A reader that went away must not kill us; the closed stdin tells us to stop instead.
  ::signal(SIGPIPE, SIG_IGN);
  auto parsed = parse_args(args);
  if (auto* e = std::get_if<ArgError>(&parsed)) rt.console.exit_with_error(e->code, e->message);
  const Options& options = std::get<Options>(parsed);
  if (options.finalize_temps) finalize_temps(options.out, rt.console);
  run_recording(options, rt);
}

}  // namespace vantor::capture
