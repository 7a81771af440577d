/*
 * Turns drafts into compact JSON text and reads that text back. The writing half appends piece by
 * piece to one string owned by the caller, from write_drafts down to single strings and numbers.
 * The reading half is one forward pass by Reader, whose methods share a position and a nesting
 * depth and return false at the first mismatch. read_drafts turns such a failure into a single
 * error, so a caller gets the complete list or nothing. Both halves must agree on key names,
 * status names and the escape used for bytes that are not UTF-8.
 */
#include "drafts/draft_json.hpp"

#include "core/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vantor::drafts {

const char* status_name(DraftStatus s) {
  switch (s) {
    case DraftStatus::Recording:
      return "recording";
    case DraftStatus::Processing:
      return "processing";
    case DraftStatus::Ready:
      return "ready";
    case DraftStatus::RecoveryFailed:
      return "recovery_failed";
  }
  // Reached only by a value outside the enum; falling back to a known name keeps the written text
  // readable by read_draft_status.
  return "ready";
}

// The match is exact, case included. An unknown name fails Reader::status, and with it the whole
// list.
Result<DraftStatus> read_draft_status(std::string_view name) {
  if (name == "recording") return DraftStatus::Recording;
  if (name == "processing") return DraftStatus::Processing;
  if (name == "ready") return DraftStatus::Ready;
  if (name == "recovery_failed") return DraftStatus::RecoveryFailed;
  return error("unknown_status");
}

// ---- writing ----

void write_json_string(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  out += '"';
  // Bytes that need no escape are appended in runs: a list of thousands of drafts is mostly
  // such text.
  size_t run = 0;
  // i scans ahead while run marks the first byte not yet copied. Bytes that stay as they are only
  // move i; the copy happens when an escape is due or the text ends.
  for (size_t i = 0; i < s.size();) {
    // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed and
    // would miss the range tests below.
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      // A length of 0 means no valid sequence starts here. The byte then drops to the escape code
      // alone, and scanning resumes at the very next byte.
      const size_t n = text::utf8_char_len(s, i);
      if (n != 0) {
        i += n;
        continue;
      }
    }
    // The pending run goes out before its escape to keep the order. Moving both i and run past the
    // byte stops a later append from copying it raw as well.
    out.append(s.data() + run, i - run);
    ++i;
    run = i;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // A control byte, or a byte of another encoding in a path: that one is written as an
        // unpaired low surrogate \udc80..\udcff, which the reader turns back into the byte.
        out += c < 0x20 ? "\\u00" : "\\udc";
        out += hex[c >> 4];
        out += hex[c & 0xF];
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

void write_f32(std::string& out, float v) {
  // Durations are finite; anything else is written as a number that still reads back.
  if (std::isnan(v)) v = 0.0f;
  // JSON has no infinity, so it is clamped to the largest finite float with its sign kept.
  if (std::isinf(v)) v = std::copysign(std::numeric_limits<float>::max(), v);
  // Both zeros compare equal to 0.0f, so the sign bit has to decide whether the minus is written.
  if (v == 0.0f) {
    out += std::signbit(v) ? "-0.0" : "0.0";
    return;
  }
  char buf[64];
  // Without a precision, to_chars gives the fewest digits that read back as the same float, such
  // as 1.25e+01 for 12.5.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
  if (sci.front() == '-') {
    out += '-';
    sci.remove_prefix(1);
  }
  // The text is split into bare digits and an exponent so that the point can be placed anew:
  // 1.25e+01 gives digits "125" and exp10 1.
  auto e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits += c;
  int exp10 = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
  const int len = static_cast<int>(digits.size());
  const int kk = exp10 + 1;  // digits before the decimal point
  // k counts the zeros missing between the last digit and the point; a negative k means that some
  // digits belong after the point. For 12.5, kk is 2, len is 3 and k is -1.
  const int k = kk - len;
  if (k >= 0 && kk <= 13) {
    // Whole numbers of up to 13 digits: 1500 has digits "15", kk 4 and k 2, which gives "1500.0".
    out += digits;
    out.append(static_cast<size_t>(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= 13) {
    // The point falls inside the digits: with "125" and kk 2 the result is "12.5".
    out.append(digits, 0, static_cast<size_t>(kk));
    out += '.';
    out.append(digits, static_cast<size_t>(kk));
  } else if (kk > -6 && kk <= 0) {
    // Small fractions get -kk zeros after the point: 0.00125 has digits "125" and kk -2, which
    // gives "0.00125".
    out += "0.";
    out.append(static_cast<size_t>(-kk), '0');
    out += digits;
  } else {
    // Very large or small values keep an exponent, without a plus sign or leading zeros: 1e13 has
    // kk 14 and gives "1e13", while 1e-7 has kk -6 and gives "1e-7".
    out += digits[0];
    if (len > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += std::to_string(kk - 1);
  }
}

namespace {

void write_u64(std::string& out, uint64_t v) {
  // The largest 64-bit value has 20 digits, so the conversion cannot run out of room and its error
  // code needs no check.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// An absent value is written as null and an empty string as "", so the reader can tell the two
// apart.
void write_opt_str(std::string& out, const std::optional<std::string>& s) {
  if (s)
    write_json_string(out, *s);
  else
    out += "null";
}

void write_opt_u64(std::string& out, const std::optional<uint64_t>& v) {
  if (v)
    write_u64(out, *v);
  else
    out += "null";
}

void write_strings(std::string& out, const std::vector<std::string>& list) {
  out += '[';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    write_json_string(out, list[i]);
  }
  out += ']';
}

}  // namespace

// The keys here must match the ones Reader::client looks for, since it refuses an object that
// lacks any of the three.
void write_recording_client(std::string& out, const std::optional<RecordingClient>& c) {
  if (!c) {
    out += "null";
    return;
  }
  out += "{\"id\":";
  write_json_string(out, c->id);
  out += ",\"label\":";
  write_json_string(out, c->label);
  out += ",\"avatar\":";
  write_json_string(out, c->avatar);
  out += '}';
}

// Each member is written even when it is absent or at its default. The keys must equal
// kFieldNames; keeping them in the same order also lets the reader find each key at its first
// guess.
void write_draft(std::string& out, const Draft& d) {
  out += "{\"id\":";
  write_json_string(out, d.id);
  out += ",\"path\":";
  write_json_string(out, d.path);
  out += ",\"created_at_ms\":";
  write_u64(out, d.created_at_ms);
  out += ",\"size_bytes\":";
  write_u64(out, d.size_bytes);
  out += ",\"duration_s\":";
  write_f32(out, d.duration_s);
  out += ",\"recorded_duration_s\":";
  write_f32(out, d.recorded_duration_s);
  out += ",\"client\":";
  write_recording_client(out, d.client);
  out += ",\"status\":\"";
  // The name goes out without escaping, which holds as long as the status names contain no quotes,
  // backslashes or control characters.
  out += status_name(d.status);
  out += "\",\"recovery_attempts\":";
  write_u64(out, d.recovery_attempts);
  out += ",\"notes\":";
  write_strings(out, d.notes);
  out += ",\"title\":";
  write_opt_str(out, d.title);
  out += ",\"methodology_id\":";
  write_opt_str(out, d.methodology_id);
  out += ",\"session_id\":";
  write_opt_str(out, d.session_id);
  out += ",\"session_therapist_id\":";
  write_opt_str(out, d.session_therapist_id);
  out += ",\"session_bound_at_ms\":";
  write_opt_u64(out, d.session_bound_at_ms);
  out += ",\"uploaded_at_ms\":";
  write_opt_u64(out, d.uploaded_at_ms);
  out += ",\"tus_upload_url\":";
  write_opt_str(out, d.tus_upload_url);
  out += ",\"tus_created_at_ms\":";
  write_opt_u64(out, d.tus_created_at_ms);
  out += ",\"quality_flags\":";
  if (d.quality_flags)
    write_strings(out, *d.quality_flags);
  else
    out += "null";
  out += ",\"quality_reported\":";
  out += d.quality_reported ? "true" : "false";
  out += ",\"server_status\":";
  write_opt_str(out, d.server_status);
  out += ",\"server_failure_code\":";
  write_opt_str(out, d.server_failure_code);
  out += '}';
}

// An empty list gives "[]". The hint affects only the reserved capacity, so a wrong one costs time
// or memory but never changes the text.
std::string write_drafts(const std::vector<Draft>& drafts, size_t size_hint) {
  std::string out;
  // Growing a text of megabytes step by step costs far more than the writing itself.
  out.reserve(std::max<size_t>(128, size_hint));
  out += '[';
  for (size_t i = 0; i < drafts.size(); ++i) {
    if (i) out += ',';
    write_draft(out, drafts[i]);
  }
  out += ']';
  return out;
}

// ---- reading ----

namespace {

// A value here serves as the index into kFieldNames, as the bit for spotting repeated keys in
// members, and as the position in the array form of a draft. Inserting or reordering entries
// therefore changes how array records are read, and the count must stay at 64 or below.
enum Field {
  kId,
  kPath,
  kCreatedAt,
  kSize,
  kDuration,
  kRecordedDuration,
  kClient,
  kStatus,
  kRecoveryAttempts,
  kNotes,
  kTitle,
  kMethodology,
  kSessionId,
  kSessionTherapist,
  kSessionBoundAt,
  kUploadedAt,
  kTusUrl,
  kTusCreatedAt,
  kQualityFlags,
  kQualityReported,
  kServerStatus,
  kServerFailure,
  kFieldCount
};

// Entry n must name Field n. An entry left out would become an empty name, which an empty key in
// the input would match.
constexpr std::string_view kFieldNames[kFieldCount] = {
    "id",
    "path",
    "created_at_ms",
    "size_bytes",
    "duration_s",
    "recorded_duration_s",
    "client",
    "status",
    "recovery_attempts",
    "notes",
    "title",
    "methodology_id",
    "session_id",
    "session_therapist_id",
    "session_bound_at_ms",
    "uploaded_at_ms",
    "tus_upload_url",
    "tus_created_at_ms",
    "quality_flags",
    "quality_reported",
    "server_status",
    "server_failure_code",
};

// Counts from the front of Field, so a required field has to stand before the optional ones.
constexpr int kRequiredFields = 5;  // id .. duration_s

struct Number {
  // A view into the text being read, not a copy; it is valid only as long as that text.
  std::string_view text;
  // Cleared by a fraction or an exponent, so 5.0 and 5e0 are refused where a whole number is
  // expected.
  bool integer = true;
  bool negative = false;
};

// On success a reading method leaves i_ just past what it read. After a false, position, depth and
// output may be half changed, so the caller must give up rather than try another form; literal
// alone leaves the position untouched on a mismatch.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  // On failure, out may already hold the drafts read before the bad one; read_drafts discards
  // them. After a comma another draft must follow, so a trailing comma is refused.
  bool read_file(std::vector<Draft>& out) {
    ws();
    if (!open('[')) return false;
    ws();
    if (peek() == ']') {
      ++i_;
    } else {
      for (;;) {
        Draft d;
        if (!draft(d)) return false;
        out.push_back(std::move(d));
        ws();
        if (peek() == ',') {
          ++i_;
          continue;
        }
        if (peek() == ']') {
          ++i_;
          break;
        }
        return false;
      }
    }
    --depth_;
    ws();
    // Anything but whitespace after the closing bracket makes the file invalid.
    return i_ == s_.size();
  }

 private:
  // Returns -1 at the end of the text, so comparisons with a character simply fail there without a
  // bounds check. The unsigned cast keeps byte 0xff distinct from that -1.
  int peek() const { return i_ < s_.size() ? static_cast<unsigned char>(s_[i_]) : -1; }
  void ws() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
      ++i_;
  }
  bool literal(std::string_view word) {
    // substr shortens itself near the end of the text, so a cut-off word compares unequal instead
    // of reading past the end.
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }
  // Enters an array or object.
  bool open(char c) {
    if (peek() != c) return false;
    // The level is counted before the test: 128 nested containers pass and the 129th is refused.
    // The array around the whole file is the first level.
    if (++depth_ > kMaxNesting) return false;
    ++i_;
    return true;
  }
  // Looks at one letter only, which is enough to choose a branch; null() then checks the full
  // word, so "nul" still fails.
  bool null_next() {
    ws();
    return peek() == 'n';
  }

  bool hex4(uint32_t& v) {
    if (i_ + 4 > s_.size()) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s_[i_++];
      v <<= 4;
      if (c >= '0' && c <= '9')
        v |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        v |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        v |= static_cast<uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Expects a code point that is not a surrogate; string() sorts those out first. U+20AC, for
  // example, becomes the three bytes E2 82 AC.
  static void put_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // The members of an object whose '{' was just opened, up to and including its '}'.
  // `slot_of` names a known key's slot (below 64) or -1; `on_member` reads the value for a
  // slot and skips it for -1. A key given twice, known or not, is refused. Leaves the nesting
  // level of the object.
  template <class SlotOf, class OnMember>
  bool members(SlotOf&& slot_of, OnMember&& on_member) {
    uint64_t seen = 0;
    std::vector<std::string> unknown;  // other keys are rare: a plain list will do
    ws();
    if (peek() == '}') {
      ++i_;
      // Balances the open() made by the caller, here and at the other closing brace.
      --depth_;
      return true;
    }
    for (;;) {
      // key_ is shared by nested objects, so reading a client's keys overwrites the draft's key.
      // It must not be used again after on_member has run.
      if (!string(key_)) return false;
      const int slot = slot_of(std::string_view(key_));
      if (slot >= 0) {
        const uint64_t bit = uint64_t{1} << slot;
        if (seen & bit) return false;
        seen |= bit;
      } else {
        for (const auto& k : unknown)
          if (k == key_) return false;
        unknown.push_back(key_);
      }
      ws();
      if (peek() != ':') return false;
      ++i_;
      if (!on_member(slot)) return false;
      ws();
      if (peek() == ',') {
        ++i_;
        continue;
      }
      if (peek() != '}') return false;
      ++i_;
      --depth_;
      return true;
    }
  }

  // Replaces out with the decoded text. Raw control bytes, unknown escapes, broken UTF-8 and a
  // missing closing quote all fail.
  bool string(std::string& out) {
    ws();
    if (peek() != '"') return false;
    ++i_;
    out.clear();
    for (;;) {
      if (i_ >= s_.size()) return false;
      auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        ++i_;
        if (i_ >= s_.size()) return false;
        char e = s_[i_++];
        switch (e) {
          case '"':
            out += '"';
            break;
          case '\\':
            out += '\\';
            break;
          case '/':
            out += '/';
            break;
          case 'b':
            out += '\b';
            break;
          case 'f':
            out += '\f';
            break;
          case 'n':
            out += '\n';
            break;
          case 'r':
            out += '\r';
            break;
          case 't':
            out += '\t';
            break;
          case 'u': {
            uint32_t cp;
            if (!hex4(cp)) return false;
            if (cp >= 0xDC80 && cp <= 0xDCFF) {
              out += static_cast<char>(cp - 0xDC00);  // a byte of another encoding
              break;
            }
            if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // lone trailing surrogate
            if (cp >= 0xD800 && cp <= 0xDBFF) {
              uint32_t lo;
              if (!literal("\\u") || !hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            }
            put_utf8(out, cp);
            break;
          }
          default:
            return false;
        }
        continue;
      }
      if (c < 0x80) {
        // Plain bytes up to the next quote, escape or control byte are taken as one run.
        size_t end = i_ + 1;
        while (end < s_.size()) {
          auto b = static_cast<unsigned char>(s_[end]);
          if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
          ++end;
        }
        out.append(s_.data() + i_, end - i_);
        i_ = end;
        continue;
      }
      size_t n = text::utf8_char_len(s_, i_);
      // Bytes that are not UTF-8 are accepted only in their escaped form, which is how the writer
      // emits them.
      if (n == 0) return false;
      out.append(s_.substr(i_, n));
      i_ += n;
    }
  }

  // Takes the JSON number form only and leaves conversion to the callers. There is no plus sign in
  // front and no bare point.
  bool number(Number& n) {
    ws();
    size_t start = i_;
    n = Number{};
    if (peek() == '-') {
      n.negative = true;
      ++i_;
    }
    auto digit = [&] { return peek() >= '0' && peek() <= '9'; };
    // A leading zero stands alone: for 012 only the 0 is taken, and the caller then fails on the 1
    // because it expects a comma or a closing bracket.
    if (peek() == '0') {
      ++i_;
    } else if (digit()) {
      while (digit()) ++i_;
    } else {
      return false;
    }
    if (peek() == '.') {
      n.integer = false;
      ++i_;
      if (!digit()) return false;
      while (digit()) ++i_;
    }
    if (peek() == 'e' || peek() == 'E') {
      n.integer = false;
      ++i_;
      if (peek() == '+' || peek() == '-') ++i_;
      if (!digit()) return false;
      while (digit()) ++i_;
    }
    n.text = s_.substr(start, i_ - start);
    return true;
  }

  bool u64(uint64_t& v) {
    Number n;
    if (!number(n) || !n.integer) return false;
    std::string_view digits = n.text;
    if (n.negative) {
      digits.remove_prefix(1);
      // So -0 is read as 0, while -1 fails.
      if (digits != "0") return false;  // only minus zero is not below zero
    }
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // A value above 18446744073709551615 sets an error code here and is refused rather than
    // wrapped.
    return r.ec == std::errc() && r.ptr == digits.data() + digits.size();
  }

  bool u32(uint32_t& v) {
    uint64_t w;
    if (!u64(w) || w > std::numeric_limits<uint32_t>::max()) return false;
    v = static_cast<uint32_t>(w);
    return true;
  }

  bool f32(float& v) {
    Number n;
    if (!number(n)) return false;
    // A number within the float range converts directly; the rest takes the long way.
    auto direct = std::from_chars(n.text.data(), n.text.data() + n.text.size(), v);
    if (direct.ec == std::errc() && direct.ptr == n.text.data() + n.text.size()) return true;
    std::string text(n.text);
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    // 1e400 ends here, whereas 1e39 fits a double and goes on.
    if (std::isinf(d)) return false;  // beyond what a double holds
    float f;
    auto r = std::from_chars(text.data(), text.data() + text.size(), f);
    if (r.ec == std::errc()) {
      v = f;
    } else if (std::fabs(d) > std::numeric_limits<float>::max()) {
      // 1e39 is too large for a float and is stored as infinity, which write_f32 later writes as
      // the largest finite float.
      v = static_cast<float>(std::copysign(std::numeric_limits<double>::infinity(), d));
    } else {
      // What remains is too small for a float; 1e-50 becomes zero instead of failing the record.
      v = static_cast<float>(d);
    }
    return true;
  }

  bool boolean(bool& v) {
    ws();
    // A failed literal does not move the position, so the second word can be tried from the same
    // place.
    if (literal("true")) {
      v = true;
      return true;
    }
    if (literal("false")) {
      v = false;
      return true;
    }
    return false;
  }

  bool null() {
    ws();
    return literal("null");
  }

  bool strings(std::vector<std::string>& out) {
    ws();
    if (!open('[')) return false;
    out.clear();
    ws();
    if (peek() == ']') {
      ++i_;
      --depth_;
      return true;
    }
    for (;;) {
      std::string s;
      if (!string(s)) return false;
      out.push_back(std::move(s));
      ws();
      if (peek() == ',') {
        ++i_;
        continue;
      }
      if (peek() == ']') {
        ++i_;
        --depth_;
        return true;
      }
      return false;
    }
  }

  bool opt_string(std::optional<std::string>& v) {
    if (null_next()) {
      v.reset();
      return null();
    }
    // Read into a local first, so v changes only once the string is complete.
    std::string s;
    if (!string(s)) return false;
    v = std::move(s);
    return true;
  }

  bool opt_u64(std::optional<uint64_t>& v) {
    if (null_next()) {
      v.reset();
      return null();
    }
    uint64_t w;
    if (!u64(w)) return false;
    v = w;
    return true;
  }

  bool opt_strings(std::optional<std::vector<std::string>>& v) {
    if (null_next()) {
      v.reset();
      return null();
    }
    std::vector<std::string> list;
    if (!strings(list)) return false;
    v = std::move(list);
    return true;
  }

  // Takes a plain name or an object with that name as its single key. Both end in
  // read_draft_status, so the set of accepted names is the same.
  bool status(DraftStatus& v) {
    ws();
    std::string name;
    if (peek() == '"') {
      if (!string(name)) return false;
    } else {
      // {"ready":null}: the name as the only key, with null.
      if (!open('{')) return false;
      if (!string(name)) return false;
      ws();
      if (peek() != ':') return false;
      ++i_;
      if (!null()) return false;
      ws();
      // A comma here, and so a second key, is refused.
      if (peek() != '}') return false;
      ++i_;
      --depth_;
    }
    auto s = read_draft_status(name);
    if (!s) return false;
    v = *s;
    return true;
  }

  // Accepts null, an array of exactly three strings in the order id, label, avatar, or an object
  // with those keys in any order. v is assigned only after the whole value has been read.
  bool client(std::optional<RecordingClient>& v) {
    ws();
    if (peek() == 'n') {
      v.reset();
      return null();
    }
    RecordingClient c;
    if (peek() == '[') {
      if (!open('[')) return false;
      std::string* parts[3] = {&c.id, &c.label, &c.avatar};
      for (int k = 0; k < 3; ++k) {
        if (k) {
          ws();
          if (peek() != ',') return false;
          ++i_;
        }
        if (!string(*parts[k])) return false;
      }
      ws();
      if (peek() != ']') return false;
      ++i_;
      --depth_;
      v = std::move(c);
      return true;
    }
    if (!open('{')) return false;
    bool seen[3] = {false, false, false};
    bool ok = members(
        [](std::string_view key) {
          return key == "id" ? 0 : key == "label" ? 1 : key == "avatar" ? 2 : -1;
        },
        [&](int k) {
          // Unknown keys are skipped so that they do not cost the record, but their values must
          // still be well-formed.
          if (k < 0) return skip_value();
          seen[k] = true;
          return string(k == 0 ? c.id : k == 1 ? c.label : c.avatar);
        });
    if (!ok) return false;
    // Unlike a draft, a client has no optional keys: an empty avatar must be present as "".
    if (!seen[0] || !seen[1] || !seen[2]) return false;
    v = std::move(c);
    return true;
  }

  // Reads the value for one Field into its member, for both the object and the array form. Each
  // Field needs a case here, or its value would fail the whole list.
  bool field(Draft& d, int f) {
    switch (f) {
      case kId:
        return string(d.id);
      case kPath:
        return string(d.path);
      case kCreatedAt:
        return u64(d.created_at_ms);
      case kSize:
        return u64(d.size_bytes);
      case kDuration:
        return f32(d.duration_s);
      case kRecordedDuration:
        return f32(d.recorded_duration_s);
      case kClient:
        return client(d.client);
      case kStatus:
        return status(d.status);
      case kRecoveryAttempts:
        return u32(d.recovery_attempts);
      case kNotes:
        return strings(d.notes);
      case kTitle:
        return opt_string(d.title);
      case kMethodology:
        return opt_string(d.methodology_id);
      case kSessionId:
        return opt_string(d.session_id);
      case kSessionTherapist:
        return opt_string(d.session_therapist_id);
      case kSessionBoundAt:
        return opt_u64(d.session_bound_at_ms);
      case kUploadedAt:
        return opt_u64(d.uploaded_at_ms);
      case kTusUrl:
        return opt_string(d.tus_upload_url);
      case kTusCreatedAt:
        return opt_u64(d.tus_created_at_ms);
      case kQualityFlags:
        return opt_strings(d.quality_flags);
      case kQualityReported:
        return boolean(d.quality_reported);
      case kServerStatus:
        return opt_string(d.server_status);
      case kServerFailure:
        return opt_string(d.server_failure_code);
    }
    return false;
  }

  bool draft(Draft& d) {
    ws();
    if (peek() == '[') return draft_array(d);
    if (!open('{')) return false;
    bool seen[kFieldCount] = {};
    int next = 0;  // keys usually come in field order: try the one after the last first
    bool ok = members(
        [&](std::string_view key) {
          // With the keys id, path, client, the guess after path is created_at_ms; it misses, the
          // scan below finds client at 6, and the next guess is 7.
          if (next < kFieldCount && kFieldNames[next] == key) return next++;
          for (int k = 0; k < kFieldCount; ++k) {
            if (kFieldNames[k] != key) continue;
            next = k + 1;
            return k;
          }
          return -1;
        },
        [&](int k) {
          if (k < 0) return skip_value();
          seen[k] = true;
          return field(d, k);
        });
    if (!ok) return false;
    // Only the leading fields must be present. Any other missing key leaves the default from
    // Draft, so a record without a status counts as Ready.
    for (int k = 0; k < kRequiredFields; ++k)
      if (!seen[k]) return false;
    return true;
  }

  // Here the position stands for the key: value n is read as Field n. The array may stop anywhere
  // after the required fields, and the members not reached keep their defaults.
  bool draft_array(Draft& d) {
    if (!open('[')) return false;
    int count = 0;
    ws();
    if (peek() == ']') {
      ++i_;
    } else {
      for (;;) {
        // Tested before reading, so a 23rd value is refused instead of being passed to field().
        if (count == kFieldCount) return false;
        if (!field(d, count)) return false;
        ++count;
        ws();
        if (peek() == ',') {
          ++i_;
          continue;
        }
        if (peek() == ']') {
          ++i_;
          break;
        }
        return false;
      }
    }
    --depth_;
    return count >= kRequiredFields;
  }

  // Skips any value without recursion; containers count towards the nesting limit.
  bool skip_value() {
    // The value is complete once the stack is back to this height, so containers opened below are
    // the only ones closed here.
    const size_t base = kinds_.size();
    // Strings and keys are decoded just to check them and find their end; the text is thrown away.
    std::string scratch;
    auto member_key = [&] {
      if (!string(scratch)) return false;
      ws();
      if (peek() != ':') return false;
      ++i_;
      return true;
    };
    for (;;) {
      ws();
      int c = peek();
      if (c == '{' || c == '[') {
        if (!open(static_cast<char>(c))) return false;
        kinds_.push_back(c == '{');
        ws();
        // An empty container is a finished value, so it goes straight to the closing loop below.
        // Otherwise an object must supply its first key before the value.
        if (peek() == (c == '{' ? '}' : ']')) {
          ++i_;
          --depth_;
          kinds_.pop_back();
        } else {
          if (c == '{' && !member_key()) return false;
          continue;  // the first member's value
        }
      } else if (c == '"') {
        if (!string(scratch)) return false;
      } else if (c == 't' || c == 'f') {
        bool b;
        if (!boolean(b)) return false;
      } else if (c == 'n') {
        if (!null()) return false;
      } else {
        Number n;
        if (!number(n)) return false;
      }
      // A value ended: close containers or move on to the next member.
      for (;;) {
        // For [1,{"a":2}] the stack grows to two. After the 2, the brace and then the bracket each
        // pop one level, and this test ends the skip.
        if (kinds_.size() == base) return true;
        ws();
        int p = peek();
        if (p == ',') {
          ++i_;
          // After a comma an object needs its next key read first, while an array goes directly to
          // the next value.
          if (kinds_.back() && !member_key()) return false;
          break;
        }
        if (p == '}' || p == ']') {
          // The closing character must fit the innermost open container, so [1} is refused.
          if ((p == '}') != kinds_.back()) return false;
          ++i_;
          --depth_;
          kinds_.pop_back();
          continue;
        }
        return false;
      }
    }
  }

  // Only a view: the text handed to the constructor must outlive the Reader.
  std::string_view s_;
  size_t i_ = 0;
  // Raised by open() alone and lowered by whichever method reads the matching closing character,
  // so a new container form must do both or later records will hit the limit early.
  size_t depth_ = 0;
  // Kinds of the containers open inside skip_value (true for objects).
  std::vector<bool> kinds_;
  // The member key being read, kept to reuse its buffer.
  std::string key_;
};

}  // namespace

// Empty input is an error, not an empty list, because the opening bracket is required; an empty
// list is "[]".
Result<std::vector<Draft>> read_drafts(std::string_view bytes) {
  try {
    std::vector<Draft> out;
    // A saved draft takes a few hundred bytes at least; growing the list step by step costs
    // more than reading it.
    out.reserve(bytes.size() / 320);
    Reader r(bytes);
    // The drafts read so far are dropped with the local list, so the caller cannot take a partial
    // file for a complete one.
    if (!r.read_file(out)) return error("drafts_parse_failed");
    return out;
  } catch (...) {
    // Out of memory on a huge file: unreadable like any other damage.
    return error("drafts_parse_failed");
  }
}

}  // namespace vantor::drafts
