// Temporary folders and small file helpers for the helper's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantor::capture::testing {

// Gives a test a scratch folder that lasts as long as its TempDir object, and moves whole files in
// and out as byte vectors. The numeric helpers copy fields with memcpy, which works at unaligned
// offsets and keeps the host's byte order. write_temp_track and samples_of agree that samples
// start at byte 44, so a track written by one reads back through the other.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vcap-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline std::string read_text(const std::string& path) {
  auto b = read_bytes(path);
  return std::string(b.begin(), b.end());
}

inline uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

inline uint16_t u16_at(const std::vector<uint8_t>& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, &b[at], 2);
  return v;
}

// The i16 samples after a 44-byte header.
inline std::vector<int16_t> samples_of(const std::vector<uint8_t>& b) {
  std::vector<int16_t> s;
  // A lone last byte is left out: with 49 bytes, samples come from 44 and 46, and byte 48 is
  // dropped.
  for (size_t at = 44; at + 2 <= b.size(); at += 2) {
    int16_t v;
    std::memcpy(&v, &b[at], 2);
    s.push_back(v);
  }
  return s;
}

// A mono temporary track holding `samples`.
inline void write_temp_track(const std::string& path, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b(44, 0);
  std::memcpy(b.data(), "RIFF", 4);
  b.resize(44 + samples.size() * 2);
  std::memcpy(&b[44], samples.data(), samples.size() * 2);
  write_bytes(path, b);
}

}  // namespace vantor::capture::testing
