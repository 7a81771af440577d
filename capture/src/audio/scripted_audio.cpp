/*
 * Plays a text script as if it were audio hardware, so that capture code can be run against known
 * signals and failures. The parser at the end turns the script into one TrackScript per track and
 * hands both to a factory, which creates a system; that yields an endpoint, and the endpoint a
 * stream. Streams compute packets from the clock on demand, with no thread of their own: wait,
 * next_packet_size, get_buffer, then release_buffer, which alone moves past a packet that was
 * read. Lower objects hold references into the higher ones, so the factory must outlive its
 * systems, and a system its endpoints and streams.
 */
#include "audio/scripted_audio.hpp"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vantor::capture {
namespace {

constexpr uint32_t kDeviceInvalidated = 0x88890004;
// Added to any start time it stays infinite, so an event of this length covers every moment from
// its start on.
constexpr double kForever = std::numeric_limits<double>::infinity();

struct Event {
  std::string what;
  double at = 0.0;
  double length = 0.0;
};

// Holds the parsed settings of one track. Systems, endpoints and streams read it by reference and
// never change it.
struct TrackScript {
  std::string sample = "f32";
  uint16_t channels = 2;
  uint32_t rate = 48000;
  uint32_t mask = 0;
  bool extensible = false;
  // Negative means derive it from channels and sample width; zero or more is reported as given,
  // even if it contradicts them.
  int block_align = -1;
  std::string source = "sine";
  double freq = 440.0;
  double amp = 0.5;
  std::vector<float> wav;
  uint32_t packet = 0;
  double skew_ppm = 0.0;
  std::optional<uint32_t> enumerator_error;
  std::optional<uint32_t> open_error;
  // Negative makes every open fail with open_error; N makes only the first N fail.
  long open_errors = -1;
  std::string open_mode;
  double open_delay = 0.0;
  std::vector<Event> events;

  // The window is half open: at=2 for=1 covers 2.0 but not 3.0, and a length of zero covers
  // nothing.
  bool in_window(const std::string& what, double t) const {
    for (const auto& e : events) {
      if (e.what == what && t >= e.at && t < e.at + e.length) return true;
    }
    return false;
  }

  MixFormat mix() const {
    MixFormat m;
    m.channels = channels;
    m.sample_rate = rate;
    m.bits_per_sample = sample == "s16" ? 16 : sample == "s24" ? 24 : sample == "f64" ? 64 : 32;
    const bool is_float = sample == "f32" || sample == "f64";
    if (extensible) {
      m.format_tag = kFormatExtensible;
      m.sub_format = is_float ? SubFormat::IeeeFloat : SubFormat::Pcm;
      m.channel_mask = mask;
    } else {
      m.format_tag = is_float ? kFormatIeeeFloat : kFormatPcm;
    }
    // Stereo f32 gives 2 * 32 / 8 = 8 bytes a frame unless the script overrides it.
    m.block_align = block_align >= 0 ? static_cast<uint16_t>(block_align)
                                     : static_cast<uint16_t>(channels * m.bits_per_sample / 8);
    return m;
  }
};

// Keeps the first channel only and ignores the file's sample rate: samples are played one per
// frame at the track's rate. A file that can't be read leaves no bytes and so fails the RIFF
// check.
std::vector<float> load_wav_channel0(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
    throw std::runtime_error("not a WAV file: " + path);
  }
  uint16_t channels = 1, bits = 16;
  std::vector<float> out;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t len = u32(at + 4);
    const size_t body = at + 8;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
      std::memcpy(&channels, &bytes[body + 2], 2);
      std::memcpy(&bits, &bytes[body + 14], 2);
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      if (bits != 16 || channels == 0) throw std::runtime_error("WAV must be 16-bit PCM");
      // A data length reaching past the end of the file is cut to what is there.
      const size_t end = std::min(bytes.size(), body + len);
      // Steps by whole frames and reads the first sample of each; a stereo file advances 4 bytes a
      // time. An incomplete last frame is dropped.
      for (size_t p = body; p + 2u * channels <= end; p += 2u * channels) {
        int16_t s;
        std::memcpy(&s, &bytes[p], 2);
        out.push_back(static_cast<float>(s) / 32768.0f);
      }
      return out;
    }
    // RIFF chunks are padded to an even size: a body of 5 bytes is followed by one pad byte, which
    // the length doesn't count.
    at = body + len + (len & 1);
  }
  throw std::runtime_error("WAV without data: " + path);
}

// Script time: seconds since the first track asked for its audio system.
struct World {
  const Clock& clock;
  // Set once by the factory before any system exists; script times mean nothing until then.
  int64_t origin = 0;
  double seconds(int64_t ticks) const {
    return static_cast<double>(ticks - origin) / kTicksPerSecond;
  }
};

class ScriptedStream final : public InputStream {
 public:
  ScriptedStream(const TrackScript& t, const World& w, int64_t opened_at, uint64_t& source_pos)
      : t_(t), w_(w), opened_at_(opened_at), source_pos_(source_pos) {
    fmt_ = t.mix();
    // The rate at which frames really arrive. At 48000 Hz a skew of 100 ppm gives 48004.8 frames a
    // second, while mix() still reports 48000.
    rate_ = static_cast<double>(t.rate) * (1.0 + t.skew_ppm * 1e-6);
    // Defaults to 10 ms, such as 441 frames at 44100 Hz. It must not be zero, or the stall loop in
    // next_packet_size would never advance.
    packet_ = t.packet ? t.packet : std::max<uint32_t>(1, t.rate / 100);
  }

  void wait(int64_t timeout_ticks) override {
    const int64_t due = frame_time(delivered_ + packet_) - w_.clock.now_ticks();
    w_.clock.sleep_ticks(std::min(due, timeout_ticks));
  }

  std::optional<uint32_t> next_packet_size() override {
    const int64_t now = w_.clock.now_ticks();
    // Checked before anything else, so packets already due but unread are gone once the device is
    // lost.
    if (lost(now)) return std::nullopt;
    const uint64_t due = frames_due(now);
    // A stalled device delivers nothing for its stalled time; those frames never come.
    while (delivered_ < due && t_.in_window("stall", w_.seconds(frame_time(delivered_)))) {
      // Both counters move, so after a stall the timestamps and the signal jump ahead together.
      delivered_ += packet_;
      source_pos_ += packet_;
    }
    // Only whole packets are offered. With 480 delivered and a packet of 480, 959 frames due give
    // 0 and 960 give 480.
    if (due < delivered_ + packet_) return 0;
    return packet_;
  }

  // Leaves the position alone; until release_buffer is called, the same packet is described again.
  // Events are judged at the packet's first frame and then hold for all of it.
  bool get_buffer(Packet& out) override {
    const double at = w_.seconds(frame_time(delivered_));
    out.frames = packet_;
    out.position_ticks = frame_time(delivered_);
    out.flags = 0;
    // The buffer is still filled with the signal, so a reader that ignores the flag gets audible
    // samples.
    if (t_.in_window("silent", at)) out.flags |= kPacketSilent;
    if (t_.in_window("timestamp_error", at)) out.flags |= kPacketTimestampError;
    for (const auto& e : t_.events) {
      if (e.what == "discontinuity" && !disc_done_ && at >= e.at) {
        out.flags |= kPacketDiscontinuity;
        disc_done_ = true;
      }
    }
    if (t_.in_window("null_data", at)) {
      out.data = nullptr;
      return true;
    }
    fill(at);
    // Points into a buffer the next fill overwrites, so the data must be used before the next
    // get_buffer.
    out.data = bytes_.data();
    return true;
  }

  bool release_buffer(uint32_t frames) override {
    delivered_ += frames;
    source_pos_ += frames;
    return true;
  }

 private:
  // Turns a frame count of this stream into clock ticks at the skewed rate, 1e7 ticks a second;
  // frames_due goes the other way. Computing from the total avoids rounding errors adding up over
  // packets.
  int64_t frame_time(uint64_t k) const {
    return opened_at_ + static_cast<int64_t>(std::llround(static_cast<double>(k) * 1e7 / rate_));
  }
  uint64_t frames_due(int64_t now) const {
    if (now <= opened_at_) return 0;
    return static_cast<uint64_t>(std::floor(static_cast<double>(now - opened_at_) * rate_ / 1e7));
  }
  bool lost(int64_t now) const {
    for (const auto& e : t_.events) {
      if (e.what != "lost") continue;
      const double opened = w_.seconds(opened_at_);
      // Only streams opened before the loss die. One opened afterwards keeps running, which lets a
      // reopen succeed.
      if (opened < e.at && w_.seconds(now) >= e.at) return true;
    }
    return false;
  }

  float sample_at(uint64_t k, double at) const {
    if (t_.in_window("mute", at)) return 0.0f;
    if (t_.source == "silence") return 0.0f;
    if (t_.source == "wav") return k < t_.wav.size() ? t_.wav[k] : 0.0f;
    // Uses the nominal rate, so skew changes how fast frames arrive but not the sample values.
    const double phase = 2.0 * M_PI * t_.freq * static_cast<double>(k) / t_.rate;
    return static_cast<float>(t_.amp * std::sin(phase));
  }

  void fill(double at) {
    const size_t bps = fmt_.bits_per_sample / 8;
    bytes_.assign(static_cast<size_t>(fmt_.block_align) * packet_, 0);
    for (uint32_t i = 0; i < packet_; ++i) {
      const float v = sample_at(source_pos_ + i, at);
      for (uint32_t c = 0; c < t_.channels; ++c) {
        uint8_t* p = &bytes_[i * static_cast<size_t>(fmt_.block_align) + c * bps];
        // A scripted block_align smaller than the real frame makes channels overlap the next
        // frame; in the last frame they would run past the buffer, so those samples are skipped.
        if (p + bps > bytes_.data() + bytes_.size()) continue;
        if (t_.sample == "s16") {
          auto s = static_cast<int16_t>(std::lround(v * 32767.0f));
          std::memcpy(p, &s, 2);
        } else if (t_.sample == "s32") {
          // Scaled as double because float can't hold 2147483647 and would round it up to a value
          // outside int32_t.
          auto s = static_cast<int32_t>(std::llround(static_cast<double>(v) * 2147483647.0));
          std::memcpy(p, &s, 4);
        } else {
          std::memcpy(p, &v, 4);
        }
      }
    }
  }

  const TrackScript& t_;
  const World& w_;
  int64_t opened_at_;
  // Belongs to the system, so a reopened stream continues the signal where the last one stopped,
  // whereas delivered_ starts again at zero.
  uint64_t& source_pos_;
  MixFormat fmt_;
  double rate_;
  uint32_t packet_;
  uint64_t delivered_ = 0;
  bool disc_done_ = false;
  std::vector<uint8_t> bytes_;
};

class ScriptedEndpoint final : public Endpoint {
 public:
  ScriptedEndpoint(const TrackScript& t, const World& w, std::string id, uint64_t& source_pos)
      : t_(t), w_(w), id_(std::move(id)), source_pos_(source_pos) {}
  std::string id() const override { return id_; }
  MixFormat mix_format() const override { return t_.mix(); }
  DeviceResult<std::unique_ptr<InputStream>> start() override {
    return std::make_unique<ScriptedStream>(t_, w_, w_.clock.now_ticks(), source_pos_);
  }

 private:
  const TrackScript& t_;
  const World& w_;
  std::string id_;
  uint64_t& source_pos_;
};

class ScriptedSystem final : public AudioSystem {
 public:
  ScriptedSystem(const TrackScript& t, const World& w) : t_(t), w_(w) {}

  DeviceResult<std::unique_ptr<Endpoint>> default_endpoint(TrackKind kind) override {
    if (t_.open_mode == "hang") {
      // Never returns, so the calling thread can't be joined afterwards.
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (t_.open_mode == "throw") throw std::runtime_error("scripted open failure");
    if (t_.open_delay > 0 && attempts_ == 0) {
      w_.clock.sleep_ticks(static_cast<int64_t>(t_.open_delay * kTicksPerSecond));
    }
    const long attempt = attempts_++;
    // With open_errors=2, attempts 0 and 1 fail and attempt 2 goes on to the lost check.
    if (t_.open_error && (t_.open_errors < 0 || attempt < t_.open_errors)) {
      return DeviceError{*t_.open_error, false};
    }
    const double now = w_.seconds(w_.clock.now_ticks());
    // Read after any open delay, so a slow open can run into a loss. A loss of zero length never
    // blocks an open.
    if (t_.in_window("lost", now)) return DeviceError{kDeviceInvalidated, false};
    return std::make_unique<ScriptedEndpoint>(t_, w_, *default_device_id(kind), source_pos_);
  }

  // The number in the id counts the default changes so far, for example "#0" before the first and
  // "#1" after it. Running streams aren't affected; a caller notices by comparing ids.
  std::optional<std::string> default_device_id(TrackKind kind) override {
    const double now = w_.seconds(w_.clock.now_ticks());
    int changes = 0;
    for (const auto& e : t_.events) {
      if (e.what == "default_changed" && now >= e.at) ++changes;
    }
    return std::string(track_name(kind)) + "-device#" + std::to_string(changes);
  }

 private:
  const TrackScript& t_;
  const World& w_;
  long attempts_ = 0;
  uint64_t source_pos_ = 0;
};

class ScriptedFactory final : public AudioSystemFactory {
 public:
  ScriptedFactory(TrackScript mic, TrackScript sys, const Clock& clock)
      : mic_(std::move(mic)), sys_(std::move(sys)), world_{clock} {}

  DeviceResult<std::unique_ptr<AudioSystem>> create(TrackKind kind) override {
    // Runs for whichever track comes first and before the error check, so a failing track starts
    // script time too. A concurrent second call waits until the origin is set.
    std::call_once(started_, [&] { world_.origin = world_.clock.now_ticks(); });
    const TrackScript& t = kind == TrackKind::Mic ? mic_ : sys_;
    if (t.enumerator_error) return DeviceError{*t.enumerator_error, false};
    return std::unique_ptr<AudioSystem>(std::make_unique<ScriptedSystem>(t, world_));
  }

 private:
  TrackScript mic_, sys_;
  World world_;
  std::once_flag started_;
};

uint32_t parse_u32(const std::string& v) {
  // Base 0 accepts 0x for hex and reads a leading zero as octal. Text that isn't a number throws,
  // which the parser reports with its line.
  return static_cast<uint32_t>(std::stoul(v, nullptr, 0));
}

// Settings go straight into the track, so a later line overrides an earlier one. Event keys only
// fill ev, which the caller appends after the whole line, so their order within it doesn't matter.
void apply(TrackScript& t, const std::string& key, const std::string& v, Event& ev) {
  if (key == "format") {
    t.sample = v;
  } else if (key == "channels") {
    t.channels = static_cast<uint16_t>(parse_u32(v));
  } else if (key == "rate") {
    t.rate = parse_u32(v);
  } else if (key == "mask") {
    t.mask = parse_u32(v);
  } else if (key == "extensible") {
    t.extensible = v == "1";
  } else if (key == "block_align") {
    t.block_align = static_cast<int>(parse_u32(v));
  } else if (key == "source") {
    std::stringstream ss(v);
    std::string kind, a, b;
    std::getline(ss, kind, ':');
    t.source = kind;
    if (kind == "sine") {
      if (std::getline(ss, a, ':')) t.freq = std::stod(a);
      if (std::getline(ss, b, ':')) t.amp = std::stod(b);
    } else if (kind == "wav") {
      // Cuts off "wav:" instead of using the split parts, so the path may contain colons. It can't
      // contain spaces or "#", which end the word or the line earlier.
      t.wav = load_wav_channel0(v.substr(4));
    } else if (kind != "silence") {
      throw std::runtime_error("unknown source " + v);
    }
  } else if (key == "packet") {
    t.packet = parse_u32(v);
  } else if (key == "skew") {
    t.skew_ppm = std::stod(v);
  } else if (key == "enumerator_error") {
    t.enumerator_error = parse_u32(v);
  } else if (key == "open_error") {
    t.open_error = parse_u32(v);
  } else if (key == "open_errors") {
    t.open_errors = static_cast<long>(parse_u32(v));
  } else if (key == "open") {
    t.open_mode = v;
  } else if (key == "open_delay") {
    t.open_delay = std::stod(v);
  } else if (key == "event") {
    ev.what = v;
  } else if (key == "at") {
    ev.at = std::stod(v);
  } else if (key == "for") {
    ev.length = std::stod(v);
  } else {
    throw std::runtime_error("unknown key " + key);
  }
}

}  // namespace

std::variant<std::unique_ptr<AudioSystemFactory>, std::string> make_scripted_audio_factory(
    const std::string& script, const Clock& clock) {
  TrackScript mic, sys;
  std::stringstream in(script);
  std::string line;
  int number = 0;
  try {
    while (std::getline(in, line)) {
      ++number;
      if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      std::stringstream words(line);
      std::string track;
      if (!(words >> track)) continue;
      if (track != "mic" && track != "system") throw std::runtime_error("unknown track " + track);
      TrackScript& t = track == "mic" ? mic : sys;
      Event ev;
      // Marks "no for= given", which differs from an explicit for=0.
      ev.length = -1.0;
      for (std::string kv; words >> kv;) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos) throw std::runtime_error("expected key=value: " + kv);
        apply(t, kv.substr(0, eq), kv.substr(eq + 1), ev);
      }
      if (!ev.what.empty()) {
        // A loss without a length is brief: the device is back at the next open.
        if (ev.length < 0) ev.length = ev.what == "lost" ? 0.0 : kForever;
        t.events.push_back(ev);
      }
    }
  } catch (const std::exception& e) {
    // Every parse failure ends here, including bad numbers and unreadable WAV files, and the first
    // one stops the parsing.
    return "script line " + std::to_string(number) + ": " + e.what();
  }
  return std::unique_ptr<AudioSystemFactory>(std::make_unique<ScriptedFactory>(mic, sys, clock));
}

}  // namespace vantor::capture
