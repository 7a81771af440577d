/*
 * Runs WebRTC's audio processing module behind the EchoCanceller interface, one mono float frame
 * per call. The factory switches the module's parts on or off, then hands it to the wrapper, which
 * owns it from then on. Render and capture frames go through the same module instance, and one
 * stream format describes input and output in both directions. A delay that is set is only stored
 * until the next capture frame passes it on.
 */
#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include "aec/echo_canceller.hpp"

namespace vantor::aec {
namespace {

class WebrtcEchoCanceller final : public EchoCanceller {
 public:
  WebrtcEchoCanceller(webrtc::AudioProcessing* apm, uint32_t rate)
      : apm_(apm), rate_(rate), stream_(static_cast<int>(rate), 1) {}

  // Whole division: 48000 gives 480 samples and 44100 gives 441, while 11025 gives 110 with the
  // remainder dropped.
  size_t frame_length() const override { return rate_ / 100; }

  void set_stream_delay_ms(int delay_ms) override { delay_ms_ = delay_ms; }

  Status process_render(const float* in, float* out) override {
    // The factory does not check the rate, so one out of range first fails here; capture has no
    // such check and relies on render coming first.
    if (rate_ < kMinCancellerRate || rate_ > kMaxCancellerRate) return error("aec_render_failed");
    const float* src[1] = {in};
    float* dst[1] = {out};
    if (apm_->ProcessReverseStream(src, stream_, stream_, dst) !=
        webrtc::AudioProcessing::kNoError) {
      return error("aec_render_failed");
    }
    return ok_status();
  }

  Status process_capture(const float* in, float* out) override {
    // The library forgets the delay after every capture frame and refuses a frame without one.
    apm_->set_stream_delay_ms(delay_ms_);
    const float* src[1] = {in};
    float* dst[1] = {out};
    if (apm_->ProcessStream(src, stream_, stream_, dst) != webrtc::AudioProcessing::kNoError) {
      return error("aec_capture_failed");
    }
    return ok_status();
  }

 private:
  std::unique_ptr<webrtc::AudioProcessing> apm_;
  uint32_t rate_;
  webrtc::StreamConfig stream_;
  int delay_ms_ = 0;
};

}  // namespace

Result<std::unique_ptr<EchoCanceller>> create_webrtc_echo_canceller(uint32_t rate) {
  webrtc::Config config;
  // The config takes ownership of each option object passed to Set, so none is deleted here.
  config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
  config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
  config.Set<webrtc::ExperimentalAgc>(new webrtc::ExperimentalAgc(false));
  config.Set<webrtc::ExperimentalNs>(new webrtc::ExperimentalNs(false));
  config.Set<webrtc::Intelligibility>(new webrtc::Intelligibility(false));
  std::unique_ptr<webrtc::AudioProcessing> apm(webrtc::AudioProcessing::Create(config));
  if (!apm) return error("aec_create_failed");
  constexpr int kOk = webrtc::AudioProcessing::kNoError;
  // The chain stops at the first setting refused, and apm then frees the module on return.
  if (apm->echo_cancellation()->Enable(true) != kOk ||
      apm->high_pass_filter()->Enable(true) != kOk ||
      apm->noise_suppression()->Enable(false) != kOk || apm->gain_control()->Enable(false) != kOk ||
      apm->echo_control_mobile()->Enable(false) != kOk ||
      apm->level_estimator()->Enable(false) != kOk ||
      apm->voice_detection()->Enable(false) != kOk) {
    return error("aec_create_failed");
  }
  return std::unique_ptr<EchoCanceller>(new WebrtcEchoCanceller(apm.release(), rate));
}

}  // namespace vantor::aec
