/*
 * Reads a vocabulary file into memory and turns its lines into a table of token texts indexed by
 * id. The text is checked as UTF-8 once, then each line is trimmed and split at spaces into token
 * and id. The pairs are collected first, because the table's size depends on the largest id. A
 * missing blank token is not an error here; the caller has to check for it.
 */
#include "speech/decode/tokens.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/log.hpp"
#include "speech/error.hpp"
#include "speech/text/unicode.hpp"

namespace sayvel::decode {
namespace {

constexpr std::string_view kTarget = "sayvel::decode::tokens";

// Unsigned decimal with one optional leading '+'; nullopt on anything else or on overflow.
std::optional<size_t> parse_id(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  size_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const size_t d = static_cast<size_t>(c - '0');
    // Tests before multiplying, so v * 10 + d cannot wrap around.
    if (v > (SIZE_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

// Byte length of s without its trailing Unicode white space (s is valid UTF-8).
size_t trimmed_end(std::string_view s) {
  size_t end = s.size();
  while (end > 0) {
    // Steps back over continuation bytes to the start of the last character. For "a 7" followed by
    // U+3000, end goes from 6 to 3 in one step, then the 7 stops the loop.
    size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    std::vector<char32_t> cps;
    if (!text::decode_utf8(s.substr(start, end - start), cps) || cps.size() != 1 ||
        !text::is_white_space(cps[0])) {
      break;
    }
    end = start;
  }
  return end;
}

std::string replace_word_marks(std::string_view token) {
  static constexpr std::string_view kMark = "\xE2\x96\x81";  // U+2581
  std::string out;
  out.reserve(token.size());
  size_t i = 0;
  while (i < token.size()) {
    if (token.substr(i, kMark.size()) == kMark) {
      out.push_back(' ');
      i += kMark.size();
    } else {
      out.push_back(token[i++]);
    }
  }
  return out;
}

}  // namespace

vantor::Result<Vocabulary> parse_vocabulary(std::string_view text) {
  std::vector<char32_t> scratch;
  // One check covers the whole text: the later cuts fall on ASCII characters or whole trimmed
  // ones, so every piece stays valid UTF-8.
  if (!text::decode_utf8(text, scratch)) return io_error("stream did not contain valid UTF-8");
  scratch = {};

  std::vector<std::pair<std::string_view, size_t>> pairs;
  std::optional<size_t> blank;
  size_t largest = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = line.substr(0, trimmed_end(line));

    const size_t sp = line.find(' ');
    if (sp == std::string_view::npos) continue;  // one field
    std::string_view token = line.substr(0, sp);
    std::string_view rest = line.substr(sp + 1);
    // Further fields after the id are ignored. Two spaces after the token make this field empty,
    // and the line is skipped.
    std::string_view id_field = rest.substr(0, rest.find(' '));
    auto id = parse_id(id_field);
    if (!id) continue;
    // An unreadable id skips its line, but one over the limit fails the whole load, before the
    // table is allocated.
    if (*id > kMaxTokenId) {
      return io_error("vocabulary id " + std::to_string(*id) + " exceeds the limit of " +
                      std::to_string(kMaxTokenId));
    }
    pairs.emplace_back(token, *id);
    // Compared in its raw form; if the token appears twice, the later id counts.
    if (token == "<blk>") blank = *id;
    if (*id > largest) largest = *id;
  }

  Vocabulary vocab;
  // A largest id of 4 gives 5 entries, and a text without usable lines gives one empty entry. When
  // two lines share an id, the later text replaces the earlier.
  vocab.tokens.assign(largest + 1, std::string());
  for (const auto& [token, id] : pairs) vocab.tokens[id] = replace_word_marks(token);
  vocab.blank = blank;
  return vocab;
}

vantor::Result<Vocabulary> load_vocabulary(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return io_error(os_error_text(errno));
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved because close may change errno.
      const int err = errno;
      ::close(fd);
      return io_error(os_error_text(err));
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  auto vocab = parse_vocabulary(text);
  if (!vocab) return vocab.error();
  vantor::log::info(kTarget, "Loaded " + std::to_string(vocab->tokens.size()) +
                                 " vocab tokens from " + path.string());
  return vocab;
}

}  // namespace sayvel::decode
