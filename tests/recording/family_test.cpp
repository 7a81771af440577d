/*
 * Checks the rules that tie a file name to a recording family, along with the UTF-8 helpers. One
 * function reads the family out of a path, and another decides whether a bare name belongs to a
 * given family. The tests pass strings only, so none of the paths has to exist on disk.
 */
#include <gtest/gtest.h>

#include "core/text.hpp"
#include "recording/family.hpp"

using namespace vantor::recording;

TEST(RecordingFamily, FileNameRule) {
  struct Case {
    const char* path;
    const char* family;  // nullptr: none
  } cases[] = {
      {"/r/recording-17.wav", "recording-17"},
      {"/r/recording-17.mic.caf", "recording-17"},
      {"/r/recording-17.flac", "recording-17"},
      {"/r/recording-17.wav.tmp", "recording-17"},
      {"recording-17", "recording-17"},
      {"/r/recording-0017.wav", "recording-0017"},
      {"/r/recording-12x.wav", "recording-12"},
      {"/r/recording-17-aec3.wav", "recording-17"},
      {"/r/recording-17/", "recording-17"},
      {"/recording-1/other.wav", nullptr},
      {"/r/recording-.wav", nullptr},
      {"/r/recording-x1.wav", nullptr},
      {"/r/Recording-1.wav", nullptr},
      {"/r/recordings", nullptr},
      {"/r/recording-1/..", nullptr},
      {"", nullptr},
      {"/", nullptr},
      {"/r/recording-1\xff.wav", nullptr},
      {"/r/recording-\xd9\xa1.wav", nullptr},  // a non-ASCII digit
  };
  // Each row goes through both entry points, so the optional form and the error-code form must
  // agree.
  for (const auto& c : cases) {
    auto f = recording_family(c.path);
    if (c.family) {
      EXPECT_EQ(f, c.family) << c.path;
      EXPECT_EQ(recording_family_for_path(c.path).value(), c.family);
    } else {
      EXPECT_FALSE(f.has_value()) << c.path;
      EXPECT_EQ(recording_family_for_path(c.path).code(), "recording_not_found");
    }
  }
}

TEST(RecordingFamily, MembersOfAFamily) {
  for (const char* yes :
       {"recording-17", "recording-17.wav", "recording-17.mic.caf", "recording-17-b.wav"})
    EXPECT_TRUE(name_in_family(yes, "recording-17")) << yes;
  // Membership is stricter than reading a path: recording-12x.wav above yields recording-12, yet
  // recording-17x is no member of recording-17.
  for (const char* no : {"recording-170.wav", "recording-1", "recording-17x", "xrecording-17"})
    EXPECT_FALSE(name_in_family(no, "recording-17")) << no;
}

TEST(RecordingFamily, LossyText) {
  // The literal is split because a hex escape swallows following hex digits, and b is one.
  EXPECT_EQ(vantor::text::utf8_lossy("a\xff"
                                     "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(vantor::text::utf8_lossy("\xC3\xBC"), "\xC3\xBC");
  EXPECT_FALSE(vantor::text::is_valid_utf8("\xED\xA0\x80"));  // an encoded surrogate
  EXPECT_TRUE(vantor::text::is_valid_utf8("\xF0\x9F\x98\x80"));
}
