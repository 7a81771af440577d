/*
 * Turns the text files of a proc tree into optional KiB figures. read_proc_memory loads files
 * whole through slurp, text_field finds the text behind a key, and leading_number reads its first
 * digits. An unreadable file, a missing key or a value without leading digits leaves a figure
 * empty, which keeps "not measured" apart from zero.
 */
#include "perf_telemetry/proc_memory.hpp"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vantor::perf_telemetry {

namespace {

std::optional<std::string> slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> text_field(const std::string& text, const std::string& key) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    // The colon must follow the key directly, so a longer key with the same beginning does not
    // match; the size test keeps that index in range.
    if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == ':') {
      auto v = line.substr(key.size() + 1);
      size_t b = v.find_first_not_of(" \t");
      if (b == std::string_view::npos) return std::string();
      return std::string(v.substr(b));
    }
    pos = end + 1;
  }
  return std::nullopt;
}

std::optional<uint64_t> leading_number(std::string_view s) {
  uint64_t v = 0;
  // Parsing stops at the first non-digit, so "123 kB" gives 123. Leading blanks are not skipped
  // here, which is why text_field strips them.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p == s.data()) return std::nullopt;
  return v;
}

// Linux cuts the Name in a status file to 15 characters; these 14 fit.
constexpr std::string_view kCaptureName = "vantor-capture";

}  // namespace

std::optional<uint64_t> proc_kib_field(const std::string& text, const std::string& key) {
  auto v = text_field(text, key);
  if (!v) return std::nullopt;
  return leading_number(*v);
}

ProcMemory read_proc_memory(const std::filesystem::path& root, int self) {
  ProcMemory m;
  if (auto meminfo = slurp(root / "meminfo")) {
    m.total_kib = proc_kib_field(*meminfo, "MemTotal");
    auto swap_total = proc_kib_field(*meminfo, "SwapTotal");
    auto swap_free = proc_kib_field(*meminfo, "SwapFree");
    // The values are unsigned, so a free figure above the total would wrap without this test.
    if (swap_total && swap_free)
      m.swap_used_kib = *swap_total > *swap_free ? *swap_total - *swap_free : 0;
  }
  if (auto status = slurp(root / std::to_string(self) / "status"))
    m.self_rss_kib = proc_kib_field(*status, "VmRSS");

  std::error_code ec;
  std::filesystem::directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const auto name = it->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    auto status = slurp(it->path() / "status");  // a process may end while we look
    if (!status) continue;
    auto ppid = proc_kib_field(*status, "PPid");
    if (!ppid || *ppid != static_cast<uint64_t>(self)) continue;
    auto pname = text_field(*status, "Name");
    auto rss = proc_kib_field(*status, "VmRSS");
    if (!pname || !rss) continue;
    // Several helpers add up: 1000 and 500 KiB give 1500. With no match the figure stays empty.
    if (*pname == kCaptureName) m.capture_rss_kib = m.capture_rss_kib.value_or(0) + *rss;
  }
  return m;
}

}  // namespace vantor::perf_telemetry
