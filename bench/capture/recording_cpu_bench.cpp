// CPU time of a 60-second recording on the scripted audio system (a 48 kHz stereo float
// microphone and a 44.1 kHz 16-bit system track, 10 ms packets).
// Usage: capture_recording_cpu_bench [time scale] (default 1: the recording takes 60 s).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

// Forks a child that becomes the scripted recorder, keeps the write end of a pipe to its standard
// input, sleeps for the scaled minute, then sends the stop line and waits for the exit. The
// processor time comes from that wait, so it covers the child's whole life, start-up included.
int main(int argc, char** argv) {
  const double scale = argc > 1 ? std::atof(argv[1]) : 1.0;
  const fs::path dir = fs::temp_directory_path() / ("vantor-cpu-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string script = (dir / "script.txt").string();
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the fork.
  std::ofstream(script) << "mic format=f32 channels=2 rate=48000 source=sine:440:0.3\n"
                           "system format=s16 channels=2 rate=44100 source=sine:1000:0.3\n";
  const std::string out = (dir / "recording.wav").string();

  int in[2];
  if (pipe(in) != 0) return 1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    // Without this the child would hold its own input open and could never see end of file on it.
    close(in[1]);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    setenv("VANTOR_CAPTURE_SCRIPT", script.c_str(), 1);
    setenv("VANTOR_CAPTURE_TIME_SCALE", std::to_string(scale).c_str(), 1);
    execl(VANTOR_CAPTURE_SCRIPTED_BINARY, "vantor-capture-scripted", "--out", out.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if execl fails; _exit leaves the stdio buffers copied from the parent
    // unflushed.
    _exit(127);
  }
  close(in[0]);
  std::this_thread::sleep_for(std::chrono::duration<double>(60.0 / scale));
  (void)!write(in[1], "stop\n", 5);
  close(in[1]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // The percentage is of 60 s at any time scale: 0.6 s of processor time is 1.00%. A child ended
  // by a signal shows exit -1.
  std::printf(
      "60 s scripted recording (time scale %.1f): exit %d, cpu %.3f s, %.2f%% of one core\n", scale,
      WIFEXITED(status) ? WEXITSTATUS(status) : -1, cpu, cpu / 60.0 * 100.0);
  std::printf("(the figure includes the merge at the stop; target: under 2%%)\n");
  fs::remove_all(dir);
  return 0;
}
