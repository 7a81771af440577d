// vantor-capture: records the microphone and the system audio into one stereo WAV file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "base/console.hpp"
#include "helper/run.hpp"

#ifdef VANTOR_CAPTURE_SCRIPTED
#include <fstream>
#include <memory>
#include <sstream>

#include "audio/scripted_audio.hpp"
#else
#include "audio/pulse_audio.hpp"
#endif

using namespace vantor::capture;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Console console(1, 2);
#ifdef VANTOR_CAPTURE_SCRIPTED
  // Test build: the audio comes from a script, and time may run faster than real time.
  const char* scale = std::getenv("VANTOR_CAPTURE_TIME_SCALE");
  ScaledClock clock(scale ? std::atof(scale) : 1.0);
  std::string script;
  if (const char* path = std::getenv("VANTOR_CAPTURE_SCRIPT")) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    script = ss.str();
  }
  auto made = make_scripted_audio_factory(script, clock);
  if (auto* err = std::get_if<std::string>(&made)) {
    std::fprintf(stderr, "bad capture script: %s\n", err->c_str());
    return 64;
  }
  auto& factory = *std::get<0>(made);
#else
  SystemClock clock;
  auto factory_ptr = make_pulse_audio_factory(clock);
  auto& factory = *factory_ptr;
#endif
  Runtime rt{clock, console, factory, 0};
  run_capture_helper(args, rt);
}
