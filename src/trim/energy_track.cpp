#include "trim/energy_track.hpp"

#include <cmath>

#include "wav/wav_reader.hpp"

namespace vantor::trim {

float EnergyTrack::level(double sum, uint64_t count) {
  if (sum == 0.0) return -120.0f;
  return static_cast<float>(10.0 * std::log10(sum / static_cast<double>(count)));
}

void EnergyTrack::close_window() {
  energies_.push_back({level(sum_mic_, count_), level(sum_sys_, count_)});
  sum_mic_ = 0;
  sum_sys_ = 0;
  count_ = 0;
}

std::optional<EnergyTrack> EnergyTrack::for_file(const std::string& path) {
  auto reader = wav::WavReader::open(path, wav::kSmallBuffer);
  if (!reader) return std::nullopt;
  uint32_t rate = (*reader)->format().rate;
  if (rate < 1000) return std::nullopt;
  return EnergyTrack(rate);
}

}  // namespace vantor::trim
