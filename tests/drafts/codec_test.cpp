/*
 * Pins the JSON form of stored drafts: the exact bytes written, the forms the reader accepts and
 * those it refuses. Two golden texts, one for an empty draft and one with the fields filled, are
 * compared byte for byte and then read back. Most reader tests start from a small valid record and
 * add or replace one member, so a failure points at that member. Strings get extra care, because
 * paths may hold bytes that are not UTF-8 and still have to survive a save and a load.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text.hpp"
#include "drafts/draft_json.hpp"

using namespace vantor::drafts;

namespace {

// Keys are written even when they hold nothing: unset optional fields as null, the others with
// their defaults. Key order is part of the expected bytes.
const std::string kEmpty =
    R"({"id":"","path":"","created_at_ms":0,"size_bytes":0,"duration_s":0.0,)"
    R"("recorded_duration_s":0.0,"client":null,"status":"ready","recovery_attempts":0,"notes":[],)"
    R"("title":null,"methodology_id":null,"session_id":null,"session_therapist_id":null,)"
    R"("session_bound_at_ms":null,"uploaded_at_ms":null,"tus_upload_url":null,)"
    R"("tus_created_at_ms":null,"quality_flags":null,"quality_reported":false,)"
    R"("server_status":null,"server_failure_code":null})";

// The values sit at the edges of their types: the largest 64-bit size, the largest 32-bit attempt
// count, and notes that need each kind of escape. kFull below is the same draft as text, so the
// two have to change together.
Draft full_draft() {
  Draft d;
  d.id = "draft-1767225600000-3";
  d.path = "/home/u/.local/share/com.vantor.desktop/recordings/recording-1767225600000.flac";
  d.created_at_ms = 1767225600000;
  d.size_bytes = 18446744073709551615ull;
  d.duration_s = 61.25f;
  // 0.1 has no exact float, so printing it by way of a double would show extra digits; the golden
  // text expects plain 0.1.
  d.recorded_duration_s = 0.1f;
  d.client = RecordingClient{"c-1", "Ann \"A\" Über", ""};
  d.status = DraftStatus::RecoveryFailed;
  d.recovery_attempts = 4294967295u;
  d.notes = {"first\nline", "", "tab\there", "ctl\x01\x1f", "back\\slash", "日本語"};
  d.title = "Sitzung über Ängste";
  d.methodology_id = "cbt";
  // Set but empty, which has to stay apart from unset: it is written as "" and not as null.
  d.session_id = "";
  d.session_therapist_id = "t-9";
  d.session_bound_at_ms = 1;
  d.uploaded_at_ms = 2;
  d.tus_upload_url = "https://x.example/files/abc";
  d.tus_created_at_ms = 3;
  d.quality_flags = std::vector<std::string>{"no_speech", "mic_clipping"};
  d.quality_reported = true;
  d.server_status = "failed";
  d.server_failure_code = "transcript\b\f\r";
  return d;
}

const std::string kFull =
    R"({"id":"draft-1767225600000-3",)"
    R"("path":"/home/u/.local/share/com.vantor.desktop/recordings/recording-1767225600000.flac",)"
    R"("created_at_ms":1767225600000,"size_bytes":18446744073709551615,"duration_s":61.25,)"
    R"("recorded_duration_s":0.1,"client":{"id":"c-1","label":"Ann \"A\" Über","avatar":""},)"
    R"("status":"recovery_failed","recovery_attempts":4294967295,)"
    R"("notes":["first\nline","","tab\there","ctl\u0001\u001f","back\\slash","日本語"],)"
    R"("title":"Sitzung über Ängste","methodology_id":"cbt","session_id":"",)"
    R"("session_therapist_id":"t-9","session_bound_at_ms":1,"uploaded_at_ms":2,)"
    R"("tus_upload_url":"https://x.example/files/abc","tus_created_at_ms":3,)"
    R"("quality_flags":["no_speech","mic_clipping"],"quality_reported":true,)"
    R"("server_status":"failed","server_failure_code":"transcript\b\f\r"})";

// A minimal readable record with `extra` members appended.
std::string record(const std::string& extra) {
  // `extra` is either empty or starts with its own comma. The five members here are the ones a
  // record needs; the refused records below leave some of them out.
  return R"({"id":"d","path":"/r/recording-1.wav","created_at_ms":5,"size_bytes":6,"duration_s":1.5)" +
         extra + "}";
}

}  // namespace

TEST(DraftCodec, EmptyDraftGoldenBytesAndRoundTrip) {
  std::string out;
  write_draft(out, Draft{});
  EXPECT_EQ(out, kEmpty);
  auto back = read_drafts("[" + kEmpty + "]");
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back->size(), 1u);
  // Equality with a fresh Draft shows that null reads back as unset, not as an empty string or
  // zero.
  EXPECT_EQ((*back)[0], Draft{});
}

TEST(DraftCodec, FullDraftGoldenBytesAndRoundTrip) {
  std::string out;
  write_draft(out, full_draft());
  EXPECT_EQ(out, kFull);
  auto back = read_drafts("[" + kFull + "]");
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0], full_draft());
}

TEST(DraftCodec, ListForm) {
  EXPECT_EQ(write_drafts({}), "[]");
  EXPECT_EQ(write_drafts({Draft{}, Draft{}}), "[" + kEmpty + "," + kEmpty + "]");
  // Whitespace is allowed before, inside and after the list.
  auto empty = read_drafts(" \t\r\n[ ]\n");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

TEST(DraftCodec, FloatText) {
  // The text is the shortest that reads back as the same float, and a whole number in plain form
  // keeps ".0". The rows bracket the change to exponents: 1e-6 is still written out and 1e-7 is
  // not; 16777216 is plain and 1e13 is not. 1.5e-45 is stored as the smallest positive float,
  // whose shortest text is 1e-45.
  struct Case {
    float v;
    const char* text;
  } cases[] = {
      {3.0f, "3.0"},
      {0.1f, "0.1"},
      {1e-7f, "1e-7"},
      {16777216.0f, "16777216.0"},
      {0.0f, "0.0"},
      {61.25f, "61.25"},
      {1e-6f, "0.000001"},
      {1e13f, "1e13"},
      {1234567.9f, "1234567.9"},
      {3.4028235e38f, "3.4028235e38"},
      {1.5e-45f, "1e-45"},
      {123456e20f, "1.23456e25"},
  };
  for (const auto& c : cases) {
    std::string out;
    write_f32(out, c.v);
    EXPECT_EQ(out, c.text) << c.text;
    // Reading the written text back must give the identical float, so saving a draft again does
    // not drift.
    auto back = read_drafts("[" + record(std::string(",\"recorded_duration_s\":") + out) + "]");
    ASSERT_TRUE(back.ok()) << out;
    EXPECT_EQ((*back)[0].recorded_duration_s, c.v) << out;
  }
}

TEST(DraftCodec, FloatReading) {
  // 16777217 is 2^24 + 1, halfway between two floats, and rounds to the even one, 16777216. Whole
  // numbers and exponents are valid for a float field, unlike for the integer fields.
  struct Case {
    const char* text;
    float v;
  } cases[] = {
      {"3", 3.0f},     {"0.1", 0.1f},   {"1e-7", 1e-7f},          {"16777216.0", 16777216.0f},
      {"-2.5", -2.5f}, {"1E2", 100.0f}, {"16777217", 16777216.0f}};
  for (const auto& c : cases) {
    // Swaps the duration "1.5" for the text under test. It is the first place those three
    // characters occur in the record.
    auto back = read_drafts("[" + record("").replace(record("").find("1.5"), 3, c.text) + "]");
    ASSERT_TRUE(back.ok()) << c.text;
    EXPECT_EQ((*back)[0].duration_s, c.v) << c.text;
  }
}

TEST(DraftCodec, RefusedFiles) {
  // The refusals cover empty input, a byte order mark, text after the list, a top level that is
  // not a list, and elements that are not records or lack the required members.
  const char* cases[] = {
      "",    "   \n", "\xEF\xBB\xBF[]", "[],", "[] []",
      "[1]", "[{}]",  "[null]",         "{}",  "[" /* unterminated */,
  };
  for (const char* text : cases) EXPECT_FALSE(read_drafts(text).ok()) << text;
}

TEST(DraftCodec, RefusedRecords) {
  // A key that may be absent need not accept null: status, notes and quality_reported refuse it.
  // 4294967296 and 18446744073709551616 are one past the 32-bit and 64-bit limits. Integer fields
  // refuse 1.0 and 1e3 although the values are whole. A repeated key is refused even when it is
  // unknown. The array forms have 4 and 23 values, one too few and one too many.
  const std::string cases[] = {
      record(R"(,"status":null)"),
      record(R"(,"status":"done")"),
      record(R"(,"status":{"ready":null,"x":null})"),
      record(R"(,"recorded_duration_s":null)"),
      record(R"(,"recovery_attempts":4294967296)"),
      record(R"(,"recovery_attempts":-1)"),
      record(R"(,"notes":null)"),
      record(R"(,"notes":["a",1])"),
      record(R"(,"quality_reported":null)"),
      record(R"(,"quality_reported":1)"),
      record(R"(,"title":5)"),
      record(R"(,"id":"again")"),
      record(R"(,"x":1,"x":2)"),
      record(R"(,"client":{"id":"a","label":"b"})"),
      record(R"(,"client":{"id":"a","label":"b","avatar":"c","id":"d"})"),
      record(R"(,"client":["a","b"])"),
      record(R"(,"client":["a","b","c","d"])"),
      record(R"(,"client":"a")"),
      record(R"(,"session_bound_at_ms":1.0)"),
      record(R"(,"uploaded_at_ms":18446744073709551616)"),
      record(R"(,"title":"bad \x escape")"),
      record(R"(,"title":"lone \ud800")"),
      record(R"(,"title":"lone \udc00")"),
      record(R"(,"title":"lone \udc7f")"),
      record(",\"title\":\"raw\x01control\""),
      record(",\"title\":\"bad utf8 \xC3\""),
      record(R"(,"x":01)"),
      record(R"(,"x":1.)"),
      record(R"(,"x":tru)"),
      record(R"(,)"),
      R"({"id":"d","path":"p","created_at_ms":1.0,"size_bytes":6,"duration_s":1})",
      R"({"id":"d","path":"p","created_at_ms":-1,"size_bytes":6,"duration_s":1})",
      R"({"id":"d","path":"p","created_at_ms":1e3,"size_bytes":6,"duration_s":1})",
      R"({"id":"d","path":"p","created_at_ms":1,"size_bytes":6,"duration_s":null})",
      R"({"id":"d","path":"p","created_at_ms":1,"size_bytes":6})",
      R"({"path":"p","created_at_ms":1,"size_bytes":6,"duration_s":1})",
      R"({"id":"d","path":"p","created_at_ms":1,"size_bytes":6,"duration_s":1e400})",
      R"(["d","p",1,2])",
      R"(["d","p",1,2,3,0,null,"ready",0,[],null,null,null,null,null,null,null,null,null,false,null,null,null])",
  };
  // One bad record refuses the whole list; nothing is skipped.
  for (const auto& rec : cases) EXPECT_FALSE(read_drafts("[" + rec + "]").ok()) << rec;
}

// A data folder named in another encoding: every byte of the path survives, and the file stays
// UTF-8 text that any JSON reader takes.
TEST(DraftCodec, PathBytesOfAnotherEncodingRoundTrip) {
  Draft d;
  d.id = "draft-1-0";
  // 0xE9, 0xFF, 0xFE and the first 0xC3 do not form valid UTF-8 where they stand, while each C3 A9
  // pair is a proper character and has to stay as it is.
  d.path = "/home/caf\xe9/\xff\xfe\xc3/\xc3\xa9t\xc3\xa9/recording-1.wav";
  const std::string text = write_drafts({d});
  EXPECT_TRUE(vantor::text::is_valid_utf8(text));
  EXPECT_NE(text.find("\"path\":\"/home/caf\\udce9/\\udcff\\udcfe\\udcc3/\xc3\xa9t\xc3\xa9/"
                      "recording-1.wav\""),
            std::string::npos)
      << text;
  auto back = read_drafts(text);
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0].path, d.path);
  // Writing what was read gives the same text, so repeated saves leave the path alone.
  EXPECT_EQ(write_drafts(*back), text);
}

TEST(DraftCodec, AcceptedForms) {
  auto one = [](const std::string& rec) {
    auto r = read_drafts("[" + rec + "]");
    EXPECT_TRUE(r.ok()) << rec;
    // A refused record is reported above and then stands in as an empty draft, so the remaining
    // checks still run without touching a missing result.
    return r.ok() ? (*r)[0] : Draft{};
  };
  Draft d = one(record(""));
  EXPECT_EQ(d.status, DraftStatus::Ready);
  EXPECT_EQ(d.recorded_duration_s, 0.0f);
  EXPECT_TRUE(d.notes.empty());
  EXPECT_FALSE(d.client.has_value());

  // A status may also be an object with the status as its one key and null as the value; the
  // two-key form is among the refused records.
  EXPECT_EQ(one(record(R"(,"status":{"processing":null})")).status, DraftStatus::Processing);
  // Unknown members are skipped whatever they contain, nested values included.
  EXPECT_EQ(one(record(R"(,"old_field":{"a":[1,{"b":null}],"c":"d"},"z":[])")).id, "d");
  // A client may be a list of exactly three values, taken as id, label and avatar.
  EXPECT_EQ(one(record(R"(,"client":["a","b","c"])")).client, (RecordingClient{"a", "b", "c"}));
  EXPECT_EQ(one(record(R"(,"client":{"avatar":"c","x":[1],"label":"b","id":"a"})")).client,
            (RecordingClient{"a", "b", "c"}));
  EXPECT_EQ(one(record(R"(,"title":"\u00fc\ud83d\ude00\/")")).title, "ü😀/");
  // Minus zero passes for an unsigned field and reads as 0, while -1 is refused.
  EXPECT_EQ(one(R"({"id":"i","path":"p","created_at_ms":-0,"size_bytes":0,"duration_s":0})")
                .created_at_ms,
            0u);
  EXPECT_EQ(one(R"( { "duration_s" : 2 , "size_bytes":1,"path":"p","created_at_ms":0,"id":"i" } )")
                .duration_s,
            2.0f);

  // A record may be a list in the order the keys are written. The first five values are enough and
  // the rest take their defaults.
  Draft arr = one(R"(["d","p",1,2,3])");
  EXPECT_EQ(arr.size_bytes, 2u);
  EXPECT_EQ(arr.status, DraftStatus::Ready);
  // The full form has 22 values, one for each key of the object form.
  Draft arr_full = one(
      R"(["d","p",1,2,3,4,["a","b","c"],"processing",7,["n"],"t",null,"s",null,8,null,null,null,["f"],true,null,"e"])");
  EXPECT_EQ(arr_full.recovery_attempts, 7u);
  EXPECT_EQ(arr_full.server_failure_code, "e");
  EXPECT_EQ(arr_full.quality_flags, std::vector<std::string>{"f"});
}

TEST(DraftCodec, UnknownKeysAreDroppedOnWrite) {
  auto r = read_drafts("[" + record(R"(,"legacy":true)") + "]");
  ASSERT_TRUE(r.ok());
  // An unknown member is accepted on reading but lost at the next save.
  EXPECT_EQ(write_drafts(*r).find("legacy"), std::string::npos);
}

TEST(DraftCodec, NestingLimit) {
  auto nested = [](int levels) {
    // The file's array and the record's object are two levels; the rest sit in an unknown key.
    std::string v(static_cast<size_t>(levels - 2), '[');
    v += std::string(static_cast<size_t>(levels - 2), ']');
    return "[" + record(",\"deep\":" + v) + "]";
  };
  // The limit counts the outer levels: 128 means 126 brackets inside the unknown key, and one more
  // is refused.
  EXPECT_TRUE(read_drafts(nested(128)).ok());
  EXPECT_FALSE(read_drafts(nested(129)).ok());
  // Far beyond the limit: refused without exhausting the stack.
  EXPECT_FALSE(read_drafts(nested(1'000'000)).ok());
  std::string objects = "[" + record(",\"deep\":");
  for (int i = 0; i < 200; ++i) objects += "{\"k\":";
  EXPECT_FALSE(read_drafts(objects).ok());
}

TEST(DraftCodec, StringEscapesAtEveryPosition) {
  struct Case {
    std::string in;
    std::string json;
  };
  // Escapes stand at the start, in the middle, at the end and side by side, since a writer that
  // copies plain runs can slip at their borders. 0x7F needs no escape. A character cut short has
  // each of its bytes escaped on its own. One literal is split before its `b`, which would
  // otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"\"", R"("\"")"},
      {"a\"", R"("a\"")"},
      {"\"a", R"("\"a")"},
      {"a\\b\"c", R"("a\\b\"c")"},
      {"\n\n", R"("\n\n")"},
      {"x\x01y\x1f", R"("x\u0001y\u001f")"},
      {"ab\x7f", "\"ab\x7f\""},
      {"日本\n語", "\"日本\\n語\""},
      {"\xff", R"("\udcff")"},
      {"a\x80"
       "b",
       R"("a\udc80b")"},
      {"\xe6\x97", R"("\udce6\udc97")"},
      {"é\xc3", R"("é\udcc3")"},
  };
  for (const auto& c : cases) {
    // The writer has to append: text already in the output stays in front.
    std::string out = "prefix";
    write_json_string(out, c.in);
    EXPECT_EQ(out, "prefix" + c.json) << c.json;
    Draft d;
    d.id = c.in;
    d.path = c.in;
    // The same string appears twice in a row, so anything left over from reading the first would
    // show in the second.
    d.notes = {c.in, c.in};
    auto back = read_drafts(write_drafts({d}));
    ASSERT_TRUE(back.ok()) << c.json;
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0], d) << c.json;
  }
}

TEST(DraftCodec, ReadsRunsBetweenEscapes) {
  // In raw literals the backslashes reach the reader as JSON escapes. Plain text and escapes
  // alternate, and the path ends with an escaped backslash right before its closing quote, which
  // must not be taken as an escaped quote.
  auto back = read_drafts(
      R"([{"id":"a\u00e9b\/c\"","path":"\ud83d\ude00x\\","created_at_ms":1,"size_bytes":2,)"
      R"("duration_s":1e-7,"title":"head\ttail"}])");
  ASSERT_TRUE(back.ok());
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0].id, "aéb/c\"");
  EXPECT_EQ((*back)[0].path, "\xF0\x9F\x98\x80x\\");
  EXPECT_EQ((*back)[0].duration_s, 1e-7f);
  EXPECT_EQ((*back)[0].title, "head\ttail");
}
