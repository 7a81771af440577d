// A stand-in for the capture helper in tests. It records its arguments and every stdin line to
// $FAKE_LOG and plays the script in $FAKE_SCRIPT, one action per line:
//   out <text>     print a line ($OUT becomes the --out path)
//   wait <word>    read stdin until that line arrives (end of input also ends the wait)
//   sleep <ms>     pause
//   touch <suffix> create the --out path with its extension replaced by the suffix
//   exit <code>    end with the code
//   die            end by SIGKILL (no exit code)
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  const char* log_path = std::getenv("FAKE_LOG");
  const char* script_path = std::getenv("FAKE_SCRIPT");
  std::ofstream log(log_path ? log_path : "/dev/null", std::ios::app);
  std::string out;
  log << "argv";
  for (int i = 1; i < argc; ++i) {
    log << " " << argv[i];
    if (std::string(argv[i]) == "--out" && i + 1 < argc) out = argv[i + 1];
  }
  log << "\n" << std::flush;
  std::ifstream script(script_path ? script_path : "/dev/null");
  std::string line;
  while (std::getline(script, line)) {
    auto sp = line.find(' ');
    std::string cmd = line.substr(0, sp);
    std::string arg = sp == std::string::npos ? "" : line.substr(sp + 1);
    size_t at;
    while ((at = arg.find("$OUT")) != std::string::npos) arg.replace(at, 4, out);
    if (cmd == "out") {
      std::cout << arg << "\n" << std::flush;
    } else if (cmd == "wait") {
      std::string in;
      while (std::getline(std::cin, in)) {
        log << "stdin " << in << "\n" << std::flush;
        if (in == arg) break;
      }
    } else if (cmd == "sleep") {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(arg)));
    } else if (cmd == "touch") {
      auto dot = out.rfind('.');
      std::ofstream(out.substr(0, dot) + arg) << "x";
    } else if (cmd == "exit") {
      return std::stoi(arg);
    } else if (cmd == "die") {
      ::kill(::getpid(), SIGKILL);
    }
  }
  return 0;
}
