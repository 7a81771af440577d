// The Zoom recordings scan and read on temp folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "fixture.hpp"
#include "zoom_import/audio_ext.hpp"
#include "zoom_import/root_paths.hpp"
#include "zoom_import/zoom_read.hpp"
#include "zoom_import/zoom_roots.hpp"
#include "zoom_import/zoom_scan.hpp"

using namespace vantor;
using namespace vantor::zoom_import;
using namespace vantor::zoom_import::testing;

namespace {

// `read` only works for a root that an earlier `scan` has stored in the program's `ZoomRoots`, so
// most tests build a tree, scan, then read. The two wrappers return the text of `outcome`;
// `stored_roots` looks at the state directly.
struct Zoom : AppFixture {
  // This is only a path: the folder doesn't exist until a test writes into it. The base is
  // constructed first, so `paths` is ready to use here.
  fs::path root = paths.documents() / "Zoom";

  std::string scan(bool pick) { return outcome("zoom_scan", Json{{"pick", pick}}); }
  Json scan_json(bool pick) {
    auto out = scan(pick);
    EXPECT_EQ(out.rfind("ok:", 0), 0u) << out;
    return out.rfind("ok:", 0) == 0 ? Json::parse(out.substr(3)) : Json();
  }
  std::string read(const std::string& root_text, const std::string& rel,
                   std::optional<uint64_t> offset = std::nullopt,
                   std::optional<uint64_t> length = std::nullopt) {
    Json a{{"root", root_text}, {"rel", rel}};
    // Omitted values leave their key out of the request, so the command's own defaults apply:
    // start at 0, read to the end.
    if (offset) a["offset"] = *offset;
    if (length) a["length"] = *length;
    return outcome("zoom_read", a);
  }
  size_t stored_roots() { return app->states().get<ZoomRoots>().snapshot().size(); }
};

TEST(ZoomExtensions, WhichNamesCountAsAudio) {
  // Letter case doesn't matter, but only for ASCII letters. A name that is nothing but a dot and
  // letters has no extension, while ".hidden.wav" has one. The split literal keeps "4a" out of the
  // preceding hex escape, which would otherwise swallow both characters.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"a.m4a", true},
      {"A.MP3", true},
      {"x/y/b.Wav", true},
      {".hidden.wav", true},
      {".m4a", false},
      {"a.m4a.part", false},
      {"a.", false},
      {"a", false},
      {"..", false},
      {"a.ogg", false},
      {"a.m4a/", false},
      {"a.m\xc4\xb0"
       "4a",
       false},
      {"a.\xff", false},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(is_importable_audio_ext(name), want) << name;
}

// Paths are compared component by component, so trailing and doubled slashes vanish and letter
// case counts. "/a/bc" begins with the text "/a/b" but is a different component, so it isn't
// inside that root. A file URL may name no host or localhost.
TEST(ZoomRootsCompare, ComponentsDecideNotSeparators) {
  EXPECT_TRUE(same_root("/a/b", "/a/b/"));
  EXPECT_TRUE(same_root("/a//b", "/a/b"));
  EXPECT_FALSE(same_root("/a/b", "/a/B"));
  EXPECT_FALSE(same_root("/a/b", "/a/b/c"));
  EXPECT_TRUE(starts_with_root("/a/b/c.m4a", "/a/b/"));
  EXPECT_FALSE(starts_with_root("/a/bc/d.m4a", "/a/b"));
  EXPECT_EQ(file_url_to_path("file:///home/u/My%20Zoom"), fs::path("/home/u/My Zoom"));
  EXPECT_EQ(file_url_to_path("file://localhost/z"), fs::path("/z"));
  EXPECT_EQ(file_url_to_path("file://server/z"), std::nullopt);
  EXPECT_EQ(file_url_to_path("smb://server/z"), std::nullopt);
  // A NUL byte would end the path early for the system, whether escaped or given as it is.
  using namespace std::string_view_literals;
  EXPECT_EQ(file_url_to_path("file:///home/u/a%00b"sv), std::nullopt);
  // The `sv` suffix keeps the bytes after the zero; a plain literal would be cut there and test a
  // shorter, valid URL.
  EXPECT_EQ(file_url_to_path("file:///home/u/a\0b/Zoom"sv), std::nullopt);
  EXPECT_EQ(file_url_to_path("file://localhost\0/home"sv), std::nullopt);
}

// Audio counts directly in the Zoom folder, directly in a meeting folder, and in the "Audio
// Record" folder of either; d, e and f lie in places that don't count. Folders without audio are
// left out.
TEST(ZoomScan, TheFixtureTreeGivesExactlyThisAnswer) {
  Zoom f;
  const fs::path r = f.root;
  write_file(r / "a.M4A", "abc");
  write_file(r / "Audio Record" / "b.wav", "bbbbb");
  write_file(r / "M1" / "Audio Record" / "c.m4a", "ccccccc");
  write_file(r / "M1" / "notes.txt", "notes");
  write_file(r / ".m4a", "x");
  write_file(r / "a.m4a.part", "x");
  write_file(r / "a.", "x");
  write_file(r / "M1" / "Audio Record" / "x" / "d.m4a", "deep");
  write_file(r / "M1" / "other" / "e.m4a", "deep");
  write_file(r / "Audio Record" / "deeper" / "f.m4a", "deep");
  write_file(r / "Quiet" / "notes.txt", "no audio");
  fs::create_directories(r / "Empty" / "Audio Record");
  // Following this link would list M1's audio a second time under another name. The file link and
  // the pipe below have audio names too, but aren't regular files themselves.
  fs::create_directory_symlink(r / "M1", r / "link-to-folder");
  fs::create_symlink(r / "a.M4A", r / "Audio Record" / "link-to-file.m4a");
  ::mkfifo((r / "Quiet" / "pipe.m4a").c_str(), 0600);

  Json want = Json::parse(R"({"root": ")" + r.string() + R"(", "folders": [
      {"name": "Zoom", "files": [
          {"rel": "a.M4A", "name": "a.M4A", "size": 3},
          {"rel": "Audio Record/b.wav", "name": "b.wav", "size": 5}]},
      {"name": "M1", "files": [
          {"rel": "M1/Audio Record/c.m4a", "name": "c.m4a", "size": 7}]}]})");
  // The text is compared whole, so array order matters: the root's entry comes first, and a
  // folder's own files precede those in its "Audio Record".
  EXPECT_EQ(f.scan_json(false).dump(), want.dump());
  EXPECT_EQ(f.stored_roots(), 1u);
}

TEST(ZoomScan, ListsEveryAudioFileOfAMeetingFolderInBothPlaces) {
  Zoom f;
  write_file(f.root / "M2" / "A.MP3", "1");
  write_file(f.root / "M2" / ".hidden.wav", "22");
  write_file(f.root / "M2" / "Audio Record" / "z.m4a", "333");
  write_file(f.root / "audio record" / "y.wav", "4444");  // another letter case: a meeting
  Json out = f.scan_json(false);
  // Sets make the comparison independent of directory order, which is unspecified for the two
  // files lying side by side in M2.
  std::map<std::string, std::set<std::string>> got;
  for (const auto& folder : out["folders"])
    for (const auto& file : folder["files"])
      got[folder["name"].get<std::string>()].insert(file["rel"].get<std::string>() + ":" +
                                                    std::to_string(file["size"].get<uint64_t>()));
  EXPECT_EQ(got, (std::map<std::string, std::set<std::string>>{
                     {"M2", {"M2/A.MP3:1", "M2/.hidden.wav:2", "M2/Audio Record/z.m4a:3"}},
                     {"audio record", {"audio record/y.wav:4"}}}));
}

// A missing folder is an empty result, not an error. The root is stored all the same, which is why
// the read complains about the file and not about an unscanned root.
TEST(ZoomScan, WithoutAZoomFolderAnswersTheBuiltPathAndStoresIt) {
  Zoom f;
  Json out = f.scan_json(false);
  EXPECT_EQ(out.dump(), Json({{"root", f.root.string()}, {"folders", Json::array()}}).dump());
  EXPECT_EQ(f.read(f.root.string(), "a.m4a"), "zoom_file_missing");  // scanned, just empty
}

// The picked link and the default folder lead to the same place. The link must be resolved before
// the root is answered and stored, or the second scan would add a second entry.
TEST(ZoomScan, TheRootIsResolvedAndStoredOnce) {
  Zoom f;
  write_file(f.root / "a.m4a", "abc");
  fs::create_directories(f.dir.path / "elsewhere");
  fs::create_directory_symlink(f.root, f.dir.path / "elsewhere" / "zoom-link");
  f.app->set_pick_folder_answer(std::optional<fs::path>(f.dir.path / "elsewhere" / "zoom-link"));
  EXPECT_EQ(f.scan_json(true)["root"], f.root.string());
  EXPECT_EQ(f.scan_json(false)["root"], f.root.string());
  EXPECT_EQ(f.stored_roots(), 1u);
}

TEST(ZoomScan, PickerOutcomes) {
  Zoom f;
  write_file(f.dir.path / "My Zoom" / "a.m4a", "abc");
  // An empty optional stands for a closed dialog: the answer is null, not an error, and no root is
  // stored, so the read after it is refused.
  f.app->set_pick_folder_answer(std::optional<fs::path>());
  EXPECT_EQ(f.scan(true), "ok:null");
  EXPECT_EQ(f.stored_roots(), 0u);
  EXPECT_EQ(f.read((f.dir.path / "My Zoom").string(), "a.m4a"), "zoom_root_not_scanned");

  f.app->set_pick_folder_answer(error("dialog_failed"));
  EXPECT_EQ(f.scan(true), "zoom_pick_failed");
  f.app->set_pick_folder_answer(std::optional<fs::path>("smb://server/share"));
  EXPECT_EQ(f.scan(true), "zoom_pick_failed");
  EXPECT_EQ(f.stored_roots(), 0u);

  // The picker may also give a file URL. It has to be decoded before use: "My%20Zoom" becomes "My
  // Zoom", and reads then name the decoded path.
  f.app->set_pick_folder_answer(
      std::optional<fs::path>("file://" + (f.dir.path / "My%20Zoom").string()));
  Json out = f.scan_json(true);
  EXPECT_EQ(out["root"], (f.dir.path / "My Zoom").string());
  EXPECT_EQ(out["folders"].size(), 1u);
  EXPECT_EQ(f.read((f.dir.path / "My Zoom").string(), "a.m4a"), "raw:abc");
}

// Only the local data folder is given here, so there is no documents folder to build the Zoom path
// from. The wrongly typed `pick` is still reported first, since arguments are checked before the
// path is needed.
TEST(ZoomScan, UnknownDocumentsFolder) {
  TempDir d;
  AppFixture f(AppPaths::at(d.path / "data"));
  EXPECT_EQ(f.outcome("zoom_scan", Json{{"pick", false}}), "unknown path");
  EXPECT_EQ(f.outcome("zoom_scan", Json{{"pick", "yes"}}).rfind("invalid args `pick`", 0), 0u);
}

TEST(ZoomRootsState, ABrokenLockRefusesBothCommands) {
  Zoom f;
  write_file(f.root / "a.m4a", "abc");
  // This first scan stores the root, so the flag is the only thing that can make the later read
  // fail.
  f.scan_json(false);
  f.app->states().get<ZoomRoots>().broken = true;
  EXPECT_EQ(f.scan(false), "zoom_roots_poisoned");
  EXPECT_EQ(f.read(f.root.string(), "a.m4a"), "zoom_roots_poisoned");
}

// An empty `offset` or `length` means the argument is not sent, which differs from sending 0: a
// length of 0 reads nothing, an absent one reads to the end.
struct ReadCase {
  std::optional<uint64_t> offset, length;
  std::string want;
};

// The file has ten bytes. A start at or beyond the end gives an empty answer, and a length is cut
// to what is left: offset 7 with a huge length gives "789". An offset of 2^63 no longer fits a
// signed 64-bit file position, so it must be refused and not wrap to a negative one.
TEST(ZoomRead, Ranges) {
  Zoom f;
  write_file(f.root / "M1" / "Audio Record" / "a.m4a", "0123456789");
  f.scan_json(false);
  const std::vector<ReadCase> cases = {
      {std::nullopt, std::nullopt, "raw:0123456789"},
      {2, 3, "raw:234"},
      {2, std::nullopt, "raw:23456789"},
      {std::nullopt, 4, "raw:0123"},
      {10, std::nullopt, "raw:"},
      {10, 5, "raw:"},
      {50, 5, "raw:"},
      {0, 0, "raw:"},
      {7, 1'000'000'000'000, "raw:789"},
      {9'223'372'036'854'775'808ull, 1, "zoom_file_unreadable"},
      {18'446'744'073'709'551'615ull, std::nullopt, "zoom_file_unreadable"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(f.read(f.root.string(), "M1/Audio Record/a.m4a", c.offset, c.length), c.want)
        << (c.offset ? std::to_string(*c.offset) : "-") << "/"
        << (c.length ? std::to_string(*c.length) : "-");
}

// The root must match a stored one, though extra slashes are ignored; the parent of a stored root
// doesn't count. The file is resolved first, which gives "missing" if nothing is there, even for
// "../y.m4a". What exists must then lie inside the root, be a regular file and have an audio name.
// An absolute `rel` replaces the root when joined, so it ends up outside. Links are judged by
// their target, hence `inner-link.m4a` is readable.
TEST(ZoomRead, RootsAndPaths) {
  Zoom f;
  write_file(f.root / "M1" / "a.m4a", "abc");
  write_file(f.root / "M1" / "notes.txt", "text");
  write_file(f.root.parent_path() / "x.m4a", "outside");
  write_file(f.dir.path / "outside.m4a", "outside");
  fs::create_symlink(f.dir.path / "outside.m4a", f.root / "M1" / "link.m4a");
  fs::create_symlink(f.root / "M1" / "a.m4a", f.root / "M1" / "inner-link.m4a");
  ::mkfifo((f.root / "M1" / "pipe.m4a").c_str(), 0600);
  f.scan_json(false);
  const std::string r = f.root.string();
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {r, "M1/a.m4a", "raw:abc"},
      {r + "/", "M1/a.m4a", "raw:abc"},
      {r + "//", "M1//a.m4a", "raw:abc"},
      {(f.paths.documents() / "ZOOM").string(), "M1/a.m4a", "zoom_root_not_scanned"},
      {f.paths.documents().string(), "Zoom/M1/a.m4a", "zoom_root_not_scanned"},
      {r, "../x.m4a", "zoom_file_refused"},
      {r, "../y.m4a", "zoom_file_missing"},
      {r, (f.dir.path / "outside.m4a").string(), "zoom_file_refused"},
      {r, "M1", "zoom_file_refused"},
      {r, "M1/notes.txt", "zoom_file_refused"},
      {r, "M1/link.m4a", "zoom_file_refused"},
      {r, "M1/inner-link.m4a", "raw:abc"},
      {r, "M1/pipe.m4a", "zoom_file_refused"},
      {r, "M1/missing.m4a", "zoom_file_missing"},
      {r, "M1/\xef\xbf\xbd.m4a", "zoom_file_missing"},
  };
  for (const auto& [root, rel, want] : cases)
    EXPECT_EQ(f.read(root, rel), want) << root << " " << rel;
}

TEST(ZoomRead, AFileHeldOpenForWritingCanBeRead) {
  Zoom f;
  write_file(f.root / "a.m4a", "abc");
  f.scan_json(false);
  int fd = ::open((f.root / "a.m4a").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  // The descriptor stays open during the read. The answer has all six bytes although the scan saw
  // three, so the read goes by the file's current size, not the scanned one.
  ASSERT_EQ(::write(fd, "def", 3), 3);
  EXPECT_EQ(f.read(f.root.string(), "a.m4a"), "raw:abcdef");
  ::close(fd);
}

// Calls `read_zoom_range` directly because its last argument, a callback run between the checks
// and the opening, has no counterpart in the command. Each swap makes the checked path lead to
// something else, and the read must fail instead of returning the new content.
TEST(ZoomRead, ALinkSwappedInAfterTheChecksIsNotFollowed) {
  TempDir d;
  const fs::path root = d.path / "Zoom";
  write_file(root / "a.m4a", "inside");
  write_file(d.path / "secret.m4a", "secret");
  auto swap_in_link = [&] {
    fs::remove(root / "a.m4a");
    fs::create_symlink(d.path / "secret.m4a", root / "a.m4a");
  };
  auto r = read_zoom_range(root.string(), "a.m4a", std::nullopt, std::nullopt, swap_in_link);
  // On success the content is put into the compared text, so a failing test shows which file was
  // read.
  EXPECT_EQ(r.ok() ? "read:" + std::string(r->begin(), r->end()) : r.code(),
            "zoom_file_unreadable");

  // A folder on the way swapped for a link, too.
  write_file(root / "M1" / "b.m4a", "inside");
  write_file(d.path / "other" / "b.m4a", "secret");
  // Here the final name is an ordinary file and the link is a parent folder. Refusing links for
  // the last component alone would not notice this, so the folders on the way matter too.
  auto swap_folder = [&] {
    fs::rename(root / "M1", d.path / "M1-moved");
    fs::create_directory_symlink(d.path / "other", root / "M1");
  };
  r = read_zoom_range(root.string(), "M1/b.m4a", std::nullopt, std::nullopt, swap_folder);
  EXPECT_EQ(r.ok() ? "read:" + std::string(r->begin(), r->end()) : r.code(),
            "zoom_file_unreadable");

  // Another file renamed into place is not the one that was checked.
  write_file(root / "c.m4a", "inside");
  write_file(root / "c2.txt", "other");
  // No link is involved this time: the path and file type stay valid, and only the file's identity
  // differs from the one checked.
  auto swap_file = [&] { fs::rename(root / "c2.txt", root / "c.m4a"); };
  r = read_zoom_range(root.string(), "c.m4a", std::nullopt, std::nullopt, swap_file);
  EXPECT_EQ(r.ok() ? "read:" + std::string(r->begin(), r->end()) : r.code(),
            "zoom_file_unreadable");
}

}  // namespace
