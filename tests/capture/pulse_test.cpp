// The shipped helper on a real PulseAudio server of the test's own (see
// tests/support/with_pulse_server.sh): "micfeed" feeds the microphone, "speakers" is the
// default sink whose monitor is the system audio.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "child_process.hpp"
#include "stereo_wav.hpp"
#include "wav/header.hpp"

using namespace vantor::capture;
using namespace vantor::capture::testing;

namespace {

const std::string kHelper = VANTOR_CAPTURE_BINARY;

void write_tone(const std::string& path, uint16_t channels, double hz, double amp, double secs) {
  const size_t frames = static_cast<size_t>(secs * 48000);
  auto h = wav_header(channels, frames * channels * 2);
  std::vector<uint8_t> b(h.begin(), h.end());
  for (size_t i = 0; i < frames; ++i) {
    auto s = static_cast<int16_t>(std::lround(amp * 32767 * std::sin(2 * M_PI * hz * i / 48000)));
    for (uint16_t c = 0; c < channels; ++c) {
      b.push_back(static_cast<uint8_t>(s & 0xFF));
      b.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
  }
  write_bytes(path, b);
}

int run_tool(const std::vector<std::string>& args) {
  ChildProcess p(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
  p.close_stdin();
  return p.wait_exit();
}

// Power of one frequency in a window (Goertzel).
double tone_power(const std::vector<int16_t>& x, size_t from, size_t n, double hz) {
  const double w = 2 * M_PI * hz / 48000, coeff = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < from + n && i < x.size(); ++i) {
    const double s0 = x[i] / 32768.0 + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return (s1 * s1 + s2 * s2 - coeff * s1 * s2) / (n * n);
}

bool level_above(const std::string& line, const std::string& word, double min) {
  return line.rfind(word + " ", 0) == 0 && std::stod(line.substr(word.size() + 1)) >= min;
}

int unix_socket() {
  return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

sockaddr_un unix_address(const std::string& path) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
  return a;
}

// An audio server that is still starting: it takes connections and says nothing until it comes
// up; from then on each new connection is passed through to the real server. Connections taken
// while it was down stay silent.
class StartingServer {
 public:
  StartingServer(std::string path, std::string real) : path_(std::move(path)), real_(real) {
    listen_ = unix_socket();
    auto a = unix_address(path_);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 16))
      std::abort();
    if (::pipe2(wake_, O_CLOEXEC) != 0) std::abort();
    loop_ = std::thread([this] { run(); });
  }
  ~StartingServer() {
    (void)::write(wake_[1], "x", 1);
    loop_.join();
    for (int fd : held_) ::close(fd);
    for (auto [a, b] : pairs_) ::close(a), ::close(b);
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
  }
  void come_up() { up_ = true; }
  int connections() const { return accepted_.load(); }

 private:
  void run() {
    std::vector<char> buf(1 << 16);
    for (;;) {
      std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
      for (auto [a, b] : pairs_) fds.push_back({a, POLLIN, 0}), fds.push_back({b, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      if (fds[0].revents) return;
      if (fds[1].revents & POLLIN) accept_one();
      std::vector<std::pair<int, int>> kept;
      for (size_t i = 0; i < pairs_.size(); ++i) {
        auto [a, b] = pairs_[i];
        bool open = pass(fds[2 + 2 * i], a, b, buf) && pass(fds[3 + 2 * i], b, a, buf);
        if (open) {
          kept.emplace_back(a, b);
        } else {
          ::close(a);
          ::close(b);
        }
      }
      pairs_ = std::move(kept);
    }
  }
  void accept_one() {
    int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return;
    ++accepted_;
    if (!up_) {
      held_.push_back(c);
      return;
    }
    int s = unix_socket();
    auto a = unix_address(real_);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(s);
      ::close(c);
      return;
    }
    pairs_.emplace_back(c, s);
  }
  // Copies what `from` has to `to`; false when either side is gone.
  static bool pass(const pollfd& p, int from, int to, std::vector<char>& buf) {
    if (!p.revents) return true;
    ssize_t n = ::read(from, buf.data(), buf.size());
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::send(to, buf.data() + done, static_cast<size_t>(n - done), MSG_NOSIGNAL);
      if (w <= 0) return false;
      done += w;
    }
    return true;
  }

  std::string path_, real_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<bool> up_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> held_;
  std::vector<std::pair<int, int>> pairs_;
  std::thread loop_;
};

}  // namespace

// The helper starts before the audio server answers: the system track cannot open within the
// start limit, yet the recording starts, says so, and picks the system audio up once the server
// answers.
TEST(PulseAudioCapture, SystemAudioFromAServerThatAnswersLate) {
  TempDir dir;
  const std::string real = std::string(std::getenv("PULSE_SERVER")).substr(5);  // "unix:..."
  StartingServer server(dir / "starting.sock", real);
  write_tone(dir / "speakers.wav", 2, 1000, 0.4, 60);
  ChildProcess speakers("/usr/bin/paplay", {dir / "speakers.wav"});
  const std::string out = dir / "recording-6.wav";
  // The stand-in passes bytes only, no descriptors: no shared memory through it.
  {
    std::ofstream conf(dir / "client.conf");
    conf << "autospawn = no\nenable-shm = no\nenable-memfd = no\n";
  }
  ChildProcess helper(kHelper, {"--out", out, "--system-only"},
                      {{"PULSE_SERVER", "unix:" + (dir / "starting.sock")},
                       {"PULSE_CLIENTCONFIG", dir / "client.conf"}});
  ASSERT_TRUE(helper.wait_line([](auto& l) { return l.rfind("STATUS recording ", 0) == 0; }));
  EXPECT_TRUE(helper.wait_stderr("[vantor-capture] system audio unavailable at start; retrying\n"));
  // Still trying while the server says nothing.
  const int tried = server.connections();
  const auto limit = std::chrono::steady_clock::now() + ChildProcess::kSafetyLimit;
  while (server.connections() <= tried + 1 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_GT(server.connections(), tried + 1);
  server.come_up();
  ASSERT_TRUE(helper.wait_line([](auto& l) { return level_above(l, "SYSLEVEL", 0.2); }));
  helper.send("stop\n");
  EXPECT_EQ(helper.wait_exit(), 0);
  EXPECT_EQ(helper.status_lines().back(), "STATUS stopped " + out);
  EXPECT_GT(rms_after_onset(StereoWav::load(out).right), 0.1);
}

// The microphone's 440 Hz and the speakers' 1 kHz playing for `seconds`, and the helper
// recording them into `name` in a folder of the test's own.
struct TonesRecorded {
  TonesRecorded(const std::string& name, double seconds)
      : out(dir / name),
        written(write_tones(dir, seconds)),
        mic("/usr/bin/paplay", {"--device=micfeed", dir / "mic.wav"}),
        speakers("/usr/bin/paplay", {dir / "speakers.wav"}),
        helper(kHelper, {"--out", out}) {}

  static bool write_tones(const TempDir& dir, double seconds) {
    write_tone(dir / "mic.wav", 1, 440, 0.5, seconds);
    write_tone(dir / "speakers.wav", 2, 1000, 0.4, seconds);
    return true;
  }

  TempDir dir;
  const std::string out;
  const bool written;
  ChildProcess mic;
  ChildProcess speakers;
  ChildProcess helper;
};

TEST(PulseAudioCapture, MicLeftSystemRightAndADefaultSinkSwitch) {
  TonesRecorded rec("recording-5.wav", 20);
  auto& dir = rec.dir;
  auto& helper = rec.helper;
  auto& speakers = rec.speakers;
  const std::string& out = rec.out;
  write_tone(dir / "speakers2.wav", 2, 2000, 0.4, 20);
  ASSERT_TRUE(helper.wait_line([](auto& l) { return l.rfind("STATUS recording ", 0) == 0; }));
  ASSERT_TRUE(helper.wait_line([](auto& l) { return level_above(l, "LEVEL", 0.2); }));
  // Two loud level lines, a second apart: the old sink's tone is in the recording for at least
  // that long before the switch, whenever the first line came.
  ASSERT_TRUE(helper.wait_line([](auto& l) { return level_above(l, "SYSLEVEL", 0.2); }));
  ASSERT_TRUE(helper.wait_line([](auto& l) { return level_above(l, "SYSLEVEL", 0.2); },
                               helper.line_count()));

  ASSERT_EQ(run_tool({"/usr/bin/pactl", "load-module", "module-null-sink", "sink_name=speakers2",
                      "rate=48000", "channels=2"}),
            0);
  ASSERT_EQ(run_tool({"/usr/bin/pactl", "set-default-sink", "speakers2"}), 0);
  ASSERT_TRUE(
      helper.wait_stderr("[vantor-capture] system device lost or default changed; "
                         "reopening\n"));
  speakers.signal(SIGTERM);
  const size_t seen = helper.line_count();
  ChildProcess speakers2("/usr/bin/paplay", {dir / "speakers2.wav"});
  // The recording goes on: the new default sink's audio reaches the meters.
  ASSERT_TRUE(helper.wait_line([&](auto& l) { return level_above(l, "SYSLEVEL", 0.2); }, seen));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));

  helper.send("stop\n");
  EXPECT_EQ(helper.wait_exit(), 0);
  EXPECT_EQ(helper.status_lines().back(), "STATUS stopped " + out);
  EXPECT_FALSE(std::filesystem::exists(dir / "recording-5.mic.caf"));
  EXPECT_FALSE(std::filesystem::exists(dir / "recording-5.sys.caf"));

  auto w = StereoWav::load(out);
  ASSERT_EQ(w.channels, 2);
  ASSERT_GT(w.left.size(), 48'000u);
  // Left: the microphone's 440 Hz wherever it has sound, and nothing of the speakers.
  size_t mic_windows = 0;
  size_t first_1k = SIZE_MAX, last_1k = 0, first_2k = SIZE_MAX, last_2k = 0;
  for (size_t at = 0; at + 4800 <= w.left.size(); at += 4800) {
    if (rms_of(w.left, at, at + 4800) > 0.2) {
      ++mic_windows;
      EXPECT_GT(tone_power(w.left, at, 4800, 440), 50 * tone_power(w.left, at, 4800, 1000));
      EXPECT_GT(tone_power(w.left, at, 4800, 440), 50 * tone_power(w.left, at, 4800, 2000));
    }
    if (rms_of(w.right, at, at + 4800) > 0.2) {
      const double p1 = tone_power(w.right, at, 4800, 1000);
      const double p2 = tone_power(w.right, at, 4800, 2000);
      EXPECT_LT(tone_power(w.right, at, 4800, 440), 0.02 * std::max(p1, p2));
      if (p1 > 50 * p2) {
        first_1k = std::min(first_1k, at);
        last_1k = at;
      }
      if (p2 > 50 * p1) {
        first_2k = std::min(first_2k, at);
        last_2k = at;
      }
    }
  }
  EXPECT_GT(mic_windows, 10u);
  ASSERT_NE(first_1k, SIZE_MAX);
  ASSERT_NE(first_2k, SIZE_MAX);
  EXPECT_LT(last_1k, first_2k);  // the old sink's audio, then the new one's
  EXPECT_GE(last_2k - first_2k, 48'000u / 2);
}

// Stopped for longer than the server buffers, the helper finds the audio of the first moments
// of the stop waiting and the server's stream time behind the clock. What follows the wake-up
// is placed at its capture time in both tracks: they do not part, and the recording is as long
// as the time it took.
TEST(PulseAudioCapture, BothTracksKeepTheirTimeAfterTheHelperWasStopped) {
  TonesRecorded rec("recording-6.wav", 40);
  auto& helper = rec.helper;
  const std::string& out = rec.out;
  ASSERT_TRUE(helper.wait_line([](auto& l) { return l.rfind("STATUS recording ", 0) == 0; }));
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(helper.wait_line([](auto& l) { return level_above(l, "LEVEL", 0.2); }));
  ASSERT_TRUE(helper.wait_line([](auto& l) { return level_above(l, "SYSLEVEL", 0.2); }));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  helper.signal(SIGSTOP);
  std::this_thread::sleep_for(std::chrono::seconds(8));
  helper.signal(SIGCONT);
  std::this_thread::sleep_for(std::chrono::seconds(4));
  helper.send("stop\n");
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(helper.wait_exit(), 0);
  EXPECT_EQ(helper.status_lines().back(), "STATUS stopped " + out);

  auto w = StereoWav::load(out);
  ASSERT_EQ(w.channels, 2);
  const double held = static_cast<double>(w.left.size()) / 48000;
  // The stop's silence is kept where it was, not folded away.
  EXPECT_GT(held, took - 1.0) << "took " << took << " s";
  // Where each track's tone ends: together, at the end of the recording.
  size_t last_mic = 0, last_sys = 0;
  for (size_t at = 0; at + 4800 <= w.left.size(); at += 4800) {
    if (rms_of(w.left, at, at + 4800) > 0.2) last_mic = at;
    if (rms_of(w.right, at, at + 4800) > 0.2) last_sys = at;
  }
  const auto apart =
      static_cast<double>(std::max(last_mic, last_sys) - std::min(last_mic, last_sys)) / 48000;
  EXPECT_LT(apart, 0.5) << "mic ends at " << last_mic / 48000.0 << " s, system at "
                        << last_sys / 48000.0 << " s";
  EXPECT_GT(static_cast<double>(std::min(last_mic, last_sys)) / 48000, held - 1.0);
}
