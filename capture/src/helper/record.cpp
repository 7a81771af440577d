/*
 * Runs a recording from its first thread to the end of the process. A signal thread and an input
 * thread feed one control channel, and each track gets a writer and a capture thread joined by a
 * block channel. Tracks start one after the other, each waiting for its capture thread's report.
 * The calling thread then stays in control_loop, changing the timeline under the shared lock and
 * stepping the microphone watch, until a stop leads into finish_recording.
 */
#include "helper/recording.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>

#include "audio/capture_thread.hpp"
#include "helper/control.hpp"
#include "helper/mic_watch.hpp"

namespace vantor::capture {
namespace {

// The longest wait for a command, so the microphone watch is also stepped when no command comes.
constexpr int64_t kControlWaitTicks = 250 * kTicksPerMs;

// Used both for the mask and for sigwait, so the two sets agree. A signal waited for but not
// blocked could take its default action and end the process before the merge.
sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

// Interrupt, terminate and hang-up each ask for a stop, like a closed standard input.
void watch_stop_signals(Sender<Control> control) {
  sigset_t set = stop_signals();
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) != 0) continue;
    (void)control.send(Control::Stop);
  }
}

class Recorder {
 public:
  Recorder(const Options& o, Runtime& rt) : options_(o), rt_(rt) {}

  [[noreturn]] void run() {
    // Blocked before any thread exists, so every thread inherits the mask and only the
    // signal thread receives them.
    sigset_t set = stop_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    rt_.console.emit_line("STATUS starting");
    // Made before the track threads, which hold a plain pointer to it.
    shared_ = std::make_unique<SharedState>(rt_.clock.now_ticks(), rt_.clock, rt_.console);
    auto [tx, rx] = make_channel<Control>();
    control_ = std::move(rx);
    try {
      std::thread(watch_stop_signals, tx).detach();
      std::thread(read_commands, rt_.stdin_fd, tx).detach();
    } catch (const std::system_error&) {
      rt_.console.exit_with_error("start_failed", "could not start a capture thread");
    }
    // Gives up this thread's own sender; the two threads above keep theirs.
    tx.reset();

    const auto kinds = selected_tracks(options_.tracks);
    // The list is complete before the first track starts, so a failed start removes the files of
    // the tracks already running too. Paths not created yet do no harm, as errors are ignored
    // there.
    for (TrackKind k : kinds) temp_paths_.push_back(temp_track_path(options_.out, k));
    for (size_t i = 0; i < kinds.size(); ++i) start_track(kinds[i], temp_paths_[i]);

    Control first = Control::Stop;
    // A stop that came during the start is obeyed before "STATUS recording" is printed. Any other
    // command taken here is handed to control_loop, or it would be lost.
    const bool has_first = control_.try_take(first);
    if (has_first && first == Control::Stop) stop();
    rt_.console.emit_line("STATUS recording " + std::to_string(rt_.clock.unix_millis_now()));
    control_loop(has_first, first);
  }

 private:
  [[noreturn]] void fail_start(const std::string& code, const std::string& message) {
    delete_temp_tracks(temp_paths_);
    rt_.console.exit_with_error(code, message);
  }

  void start_track(TrackKind kind, const std::string& path) {
    auto file = OutputFile::create_wav(path, 1);
    if (!file.ok()) fail_start("start_failed", "could not create a temp track");
    auto [block_tx, block_rx] = make_channel<CapturedBlock>();
    auto [start_tx, start_rx] = make_channel<StartResult>();
    TrackThreads t{path, {}, {}, std::make_shared<std::optional<WriterSummary>>(), kind};
    auto pace = std::make_shared<WriterPace>();
    try {
      // The thread owns its reference to the summary, because t is moved into tracks_ while the
      // thread runs.
      t.writer = std::thread([rx = std::move(block_rx), f = std::move(file.value()),
                              summary = t.summary, shared = shared_.get(), kind, pace]() mutable {
        try {
          *summary = run_track_writer(std::move(rx), std::move(f), *shared, kind, *pace);
        } catch (...) {
          // An abnormal end leaves no summary; the merge takes the file as it is.
        }
      });
    } catch (const std::system_error&) {
      fail_start("start_failed", "could not start a capture thread");
    }
    // The capture thread gets an earlier limit than this wait: with 10 s here and a margin of 1 s,
    // its open must end by 9 s, which leaves a second for the report to arrive.
    const int64_t deadline = rt_.clock.now_ticks() + kStartWaitTicks;
    try {
      t.capture = std::thread([tx = std::move(block_tx), stx = std::move(start_tx),
                               shared = shared_.get(), kind, &audio = rt_.audio,
                               open_by = deadline - kStartReportMarginTicks, pace]() mutable {
        run_capture_thread(kind, *shared, std::move(tx), pace, std::move(stx), audio, open_by);
      });
      pthread_setname_np(t.capture.native_handle(), capture_thread_name(kind).data());
    } catch (const std::system_error&) {
      fail_start("start_failed", "could not start a capture thread");
    }
    StartResult result;
    switch (start_rx.recv_until(rt_.clock, deadline, result)) {
      case RecvStatus::Value:
        // A result that holds something is an error; an empty one means the capture has started.
        if (result) {
          t.capture.detach();
          fail_start(result->code, result->message);
        }
        break;
      case RecvStatus::Closed:
        t.capture.detach();
        fail_start("start_failed", "capture thread exited during start");
      case RecvStatus::Timeout:
        t.capture.detach();
        fail_start("start_failed", "capture thread did not report its start in time");
    }
    // Reached only after a good start report, so tracks_ holds started tracks alone.
    tracks_.push_back(std::move(t));
  }

  [[noreturn]] void control_loop(bool has_held, Control held) {
    const bool watch_mic = std::any_of(tracks_.begin(), tracks_.end(), [](const TrackThreads& t) {
      return t.kind == TrackKind::Mic;
    });
    const int64_t watch_start = rt_.clock.now_ticks();
    // Frames counted during the start go into the baseline, so the first check asks for new
    // signal.
    MicWatch watch(shared_->mic_signal_frames.load());
    for (;;) {
      bool have = has_held;
      // A held command is used in the first round only, without waiting on the channel.
      Control cmd = held;
      has_held = false;
      if (!have) {
        auto got = control_.recv_until(rt_.clock, rt_.clock.now_ticks() + kControlWaitTicks, cmd);
        have = got != RecvStatus::Timeout;
        // No sender is left that could ask for a stop, so the closed channel counts as one.
        if (got == RecvStatus::Closed) cmd = Control::Stop;
      }
      if (have && cmd == Control::Stop) stop();
      if (have && cmd == Control::Pause) pause();
      if (have && cmd == Control::Resume) resume();
      if (watch_mic) {
        bool paused;
        {
          // Copied out so that the lock is not held during the step and its console output.
          std::lock_guard lock(shared_->mu);
          paused = shared_->timeline.paused.has_value();
        }
        const double elapsed =
            static_cast<double>(rt_.clock.now_ticks() - watch_start) / kTicksPerSecond;
        switch (watch.step(elapsed, paused, shared_->mic_generation.load(),
                           shared_->mic_signal_frames.load())) {
          case MicWatch::Event::Silent:
            rt_.console.log_diag("mic delivered no signal in the check window");
            rt_.console.emit_line("WARN mic_silent");
            break;
          case MicWatch::Event::Recovered:
            rt_.console.emit_line("STATUS mic_recovered");
            break;
          case MicWatch::Event::None:
            break;
        }
      }
    }
  }

  void pause() {
    bool announce = false;
    {
      std::lock_guard lock(shared_->mu);
      const int64_t now = rt_.clock.now_ticks();
      Timeline& t = shared_->timeline;
      // A second pause keeps the first one's start; moving it would count the time between them as
      // recorded.
      if (!t.paused && !t.stopped) {
        t.paused = now;
        announce = true;
      }
    }
    if (announce) rt_.console.emit_line("STATUS paused");
  }

  void resume() {
    bool announce = false;
    {
      std::lock_guard lock(shared_->mu);
      const int64_t now = rt_.clock.now_ticks();
      Timeline& t = shared_->timeline;
      if (auto began = t.paused) {
        t.paused.reset();
        // A pause begun at 100 and resumed at 160 adds 60. The lower bound of 0 keeps the total
        // from shrinking if the clock reads earlier than the pause's start.
        t.paused_total += std::max<int64_t>(now - *began, 0);
        t.pause_count += 1;
        announce = !t.stopped;
      }
    }
    if (announce) rt_.console.emit_line("STATUS resumed");
  }

  [[noreturn]] void stop() { finish_recording(options_, *shared_, tracks_, temp_paths_); }

  // Held by reference, so both must outlive the Recorder.
  const Options& options_;
  Runtime& rt_;
  std::unique_ptr<SharedState> shared_;
  Receiver<Control> control_;
  std::vector<std::string> temp_paths_;
  std::vector<TrackThreads> tracks_;
};

}  // namespace

void delete_temp_tracks(const std::vector<std::string>& paths) {
  for (const auto& p : paths) (void)::unlink(p.c_str());
}

void run_recording(const Options& options, Runtime& rt) {
  // run() never returns, so this frame outlives every thread that refers to it.
  Recorder recorder(options, rt);
  recorder.run();
}

}  // namespace vantor::capture
