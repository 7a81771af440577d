/*
 * Checks how the list of drafts is kept on disk and how the operations built on it change it, from
 * locks and failed writes to the recording, recovery, upload and import steps. Most tests seed
 * drafts.json, run an operation that loads, changes and saves the list, and then parse the file
 * with on_disk(). Where load() or save() is called directly, the guard from lock() is held around
 * it. The fixture's clock does not run by itself, which makes time stamps predictable and lets a
 * lock timeout pass without real waiting. Forked children play the other programs that share the
 * file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <limits>
#include <random>
#include <thread>

#include "drafts/operations.hpp"
#include "support.hpp"

using namespace vantor;
using namespace vantor::drafts;
using namespace vantor::drafts::testing;

namespace {

// A child process that holds the flock on `lock_file` until it is killed or `hold_ms` pass.
pid_t fork_lock_holder(const fs::path& lock_file, int hold_ms) {
  // The pipe tells the parent when the lock is really held. Without it the test could reach the
  // lock before the child does.
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    // The child opens the file itself because a flock belongs to the open file. O_CREAT makes the
    // file but not its folder, so the folder must exist.
    int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT, 0600);
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // process.
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    char one = 1;
    (void)!::write(ready[1], &one, 1);
    ::usleep(static_cast<useconds_t>(hold_ms) * 1000);
    ::_exit(0);
  }
  ::close(ready[1]);
  // Stays 0 if the child ends early: both write ends are then closed and read() returns at once.
  // The caller gets -1, as it does when fork fails.
  char got = 0;
  (void)!::read(ready[0], &got, 1);
  ::close(ready[0]);
  return got == 1 ? pid : -1;
}

// Killing the child makes the kernel drop its flock, and waitpid then collects it so that no
// zombie is left. This also works if the child has already ended.
void reap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

// For tests in which the length of the audio does not matter.
const DurationReader kNoDuration = [](const fs::path&) { return 0.0f; };

}  // namespace

TEST(DraftsStore, FirstOperationCreatesFolderLockAndFile) {
  StoreFixture f;
  ASSERT_FALSE(fs::exists(f.recordings));
  {
    // Taking the lock is enough to create the folder and the lock file, before anything has been
    // saved.
    auto g = f.store.lock();
    EXPECT_TRUE(g.file_locked());
    EXPECT_TRUE(fs::exists(f.recordings / "drafts.json.lock"));
    auto loaded = f.store.load();
    // A missing file is a state of its own and not a corrupt one, and saving after it is allowed.
    EXPECT_EQ(loaded.state, Loaded::State::Missing);
    EXPECT_TRUE(loaded.drafts.empty());
    ASSERT_TRUE(f.store.save("test", loaded.drafts).ok());
  }
  EXPECT_EQ(read_text(f.file), "[]");
  EXPECT_FALSE(fs::exists(f.recordings / "drafts.json.tmp"));
  // The mask leaves just the permission bits: the owner may read and write, nobody else has
  // access.
  EXPECT_EQ(fs::status(f.file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(DraftsStore, UnparsableFilesAreSetAsideWithUniqueNames) {
  StoreFixture f;
  // The clock stands still, so both backups below ask for the same name and the second one has to
  // take the suffix -1.
  const auto ms = std::to_string(f.clock->unix_ms());
  // An empty file counts as corrupt and not as an empty list.
  write_text(f.file, "");
  {
    auto g = f.store.lock();
    auto loaded = f.store.load();
    EXPECT_EQ(loaded.state, Loaded::State::CorruptSetAside);
    // An empty refusal means later saves are allowed, since the bad file has been moved out of the
    // way.
    EXPECT_TRUE(loaded.refusal.empty());
  }
  EXPECT_TRUE(f.logged("drafts_corrupt code=parse_failed action=backup_created"));
  EXPECT_EQ(read_text(f.recordings / ("drafts.json.corrupt-" + ms)), "");
  EXPECT_FALSE(fs::exists(f.file));

  // Valid JSON, but its element is not a draft, so the file is set aside as well.
  write_text(f.file, "[1]");
  {
    auto g = f.store.lock();
    (void)f.store.load();
  }
  EXPECT_EQ(read_text(f.recordings / ("drafts.json.corrupt-" + ms + "-1")), "[1]");

  // Saving after the file was set aside is safe.
  advance_draft(f.store, "recording-1", (f.recordings / "recording-1.wav").string(), std::nullopt,
                DraftStatus::Ready, kNoDuration);
  // The advance above found neither a draft nor an audio file and added nothing. With the file in
  // place the same call creates the draft, which gives a list of one.
  write_text(f.recordings / "recording-1.wav", "x");
  advance_draft(f.store, "recording-1", (f.recordings / "recording-1.wav").string(), std::nullopt,
                DraftStatus::Ready, kNoDuration);
  EXPECT_EQ(f.on_disk().size(), 1u);
}

TEST(DraftsStore, CorruptFileThatCannotBeMovedIsNeverSavedOver) {
  StoreFixture f;
  // The bad file can be neither parsed nor moved, so its bytes exist nowhere else and any save
  // would destroy them.
  f.files->fail_backup = true;
  write_text(f.file, "[{\"id\":");
  // The audio exists, so the advance would add a draft and save if it were allowed to.
  write_text(f.recordings / "recording-7.wav", "abc");
  advance_draft(f.store, "recording-7", (f.recordings / "recording-7.wav").string(), std::nullopt,
                DraftStatus::Ready, kNoDuration);
  EXPECT_EQ(read_text(f.file), "[{\"id\":");
  EXPECT_EQ(f.files->saves, 0);
  EXPECT_TRUE(
      f.logged("drafts_corrupt code=parse_failed action=backup_failed "
               "backup_code=drafts_corrupt_backup_failed"));
  EXPECT_TRUE(f.logged("draft_save_failed op=advance code=drafts_corrupt_backup_failed"));
  // The refusal is reported before the id is looked up: "x" does not exist, yet the code is not
  // draft_not_found.
  EXPECT_EQ(set_notes(f.store, "x", {}).code(), "drafts_corrupt_backup_failed");
}

TEST(DraftsStore, UnreadableFileSurvivesAdvance) {
  StoreFixture f;
  // Root reads any file whatever its mode, so a folder stands in for an unreadable file.
  fs::create_directories(f.file);
  // Content inside the folder shows afterwards that it was neither emptied nor replaced.
  write_text(f.file / "inside", "keep");
  write_text(f.recordings / "recording-3.wav", "abc");
  advance_draft(f.store, "recording-3", (f.recordings / "recording-3.wav").string(), std::nullopt,
                DraftStatus::Ready, kNoDuration);
  EXPECT_TRUE(fs::is_directory(f.file));
  EXPECT_EQ(read_text(f.file / "inside"), "keep");
  // The save is refused before it starts, so not even the temporary file appears.
  EXPECT_FALSE(fs::exists(f.recordings / "drafts.json.tmp"));
  // Two messages: one for the failed load and one for the save that was refused because of it.
  EXPECT_TRUE(f.logged("drafts_load_failed code=drafts_read_failed"));
  EXPECT_TRUE(f.logged("draft_save_failed op=advance code=drafts_read_failed"));
}

TEST(DraftsStore, ReadFaultRefusesEverySaveAndKeepsTheBytes) {
  StoreFixture f;
  f.put({draft("d1", "/r/recording-1.wav")});
  const auto before = read_text(f.file);
  f.files->fail_read = true;
  // This operation has no error code to give; it answers with no id.
  EXPECT_FALSE(begin_recording_draft(f.store, "/r/recording-2.wav", std::nullopt).has_value());
  EXPECT_EQ(set_title(f.store, "d1", "t").code(), "drafts_read_failed");
  EXPECT_EQ(mark_uploaded(f.store, "/r/recording-1.wav").code(), "drafts_read_failed");
  EXPECT_EQ(remove_family(f.store, "recording-1").code(), "drafts_read_failed");
  EXPECT_EQ(mark_quality_reported(f.store, "d1").code(), "drafts_read_failed");
  EXPECT_EQ(f.files->saves, 0);
  EXPECT_EQ(read_text(f.file), before);
  // Readers keep their empty answers.
  EXPECT_TRUE(f.store.snapshot().empty());
  // A reader cannot tell a read fault from an unknown id here; both give no draft.
  EXPECT_FALSE(f.store.find_by_id("d1").has_value());
}

TEST(DraftsStore, SaveFailuresLeaveTheFileAndLogTheLabel) {
  StoreFixture f;
  f.put({draft("d1", "/r/recording-1.wav")});
  const auto before = read_text(f.file);
  {
    f.files->fail_rename_over = true;
    auto g = f.store.lock();
    // Saves an empty list, so if the failure were not handled the seeded draft would be gone from
    // the file.
    auto s = f.store.save("set_title", {});
    EXPECT_EQ(s.code(), "drafts_rename_failed");
    f.files->fail_rename_over = false;
  }
  EXPECT_EQ(read_text(f.file), before);
  // After a failed rename the temporary file is removed. After a failed write or sync it stays, as
  // the next test shows.
  EXPECT_FALSE(fs::exists(f.recordings / "drafts.json.tmp"));
  EXPECT_TRUE(f.logged("draft_save_failed op=set_title code=drafts_rename_failed"));

  // A folder that is not empty blocks the temporary file's path, so the save fails at its first
  // step.
  fs::create_directories(f.recordings / "drafts.json.tmp" / "x");
  EXPECT_EQ(set_title(f.store, "d1", "new").code(), "drafts_tmp_create_failed");
  EXPECT_TRUE(f.logged("draft_save_failed op=set_title code=drafts_tmp_create_failed"));
  EXPECT_EQ(read_text(f.file), before);

  // A store can be built with an error in place of a path. It then takes the process lock alone,
  // and a save answers with that error.
  DraftsStore no_path(error("no local data"), f.lock, f.clock, f.files);
  {
    auto g = no_path.lock();
    EXPECT_FALSE(g.file_locked());
    EXPECT_EQ(no_path.save("begin", {}).code(), "no local data");
  }
  EXPECT_TRUE(f.logged("draft_save_failed op=begin code=no local data"));
}

TEST(DraftsStore, FailedWriteOrSyncLeavesTheTemporaryFile) {
  StoreFixture f;
  f.put({draft("d1", "/r/recording-1.wav")});
  const auto before = read_text(f.file);
  f.files->fail_write = true;
  EXPECT_EQ(set_notes(f.store, "d1", {"a"}).code(), "drafts_tmp_write_failed");
  // The leftover does no harm: the last save in this test goes through with the file still lying
  // there.
  EXPECT_TRUE(fs::exists(f.recordings / "drafts.json.tmp"));
  f.files->fail_write = false;
  f.files->fail_sync = true;
  EXPECT_EQ(set_notes(f.store, "d1", {"a"}).code(), "drafts_tmp_sync_failed");
  EXPECT_TRUE(f.logged("draft_save_failed op=set_notes code=drafts_tmp_sync_failed"));
  EXPECT_EQ(read_text(f.file), before);
  f.files->fail_sync = false;
  EXPECT_TRUE(set_notes(f.store, "d1", {"a"}).ok());
  EXPECT_EQ(f.on_disk()[0].notes, std::vector<std::string>{"a"});
}

TEST(DraftsStore, UnopenableLockFileFallsBackToTheProcessLock) {
  StoreFixture f;
  // A folder cannot be opened for writing, so there is no file lock to take. The operation goes on
  // under the process lock alone, without a message and without waiting.
  fs::create_directories(f.recordings / "drafts.json.lock");
  f.put({draft("d1", "/r/recording-1.wav")});
  {
    auto g = f.store.lock();
    EXPECT_FALSE(g.file_locked());
  }
  EXPECT_TRUE(set_title(f.store, "d1", "t").ok());
  EXPECT_TRUE(f.logs->messages().empty());
  EXPECT_EQ(f.clock->slept(), std::chrono::milliseconds(0));
}

TEST(DraftsStore, LockHeldByAnotherProcessTimesOutThenCompletes) {
  StoreFixture f;
  f.put({draft("d1", "/r/recording-1.wav")});
  // The child holds the lock for 3000 ms of real time, while the store's 2000 ms pass on the fake
  // clock, so the store gives up first.
  pid_t holder = fork_lock_holder(f.recordings / "drafts.json.lock", 3000);
  ASSERT_GT(holder, 0);
  // After the timeout the change is still made, without the file lock; the message below is the
  // only trace.
  ASSERT_TRUE(set_notes(f.store, "d1", {"n"}).ok());
  reap(holder);
  EXPECT_TRUE(f.logged("drafts_file_lock_timeout waited_ms=2000"));
  EXPECT_EQ(f.clock->slept(), std::chrono::milliseconds(2000));
  EXPECT_EQ(f.on_disk()[0].notes, std::vector<std::string>{"n"});
}

TEST(DraftsStore, InProcessOnlyOperationsIgnoreTheFileLock) {
  StoreFixture f;
  Draft d = draft("d1", "/r/recording-1.wav");
  f.put({d});
  pid_t holder = fork_lock_holder(f.recordings / "drafts.json.lock", 3000);
  ASSERT_GT(holder, 0);
  // These two operations do not wait for the file lock: no time is slept although another process
  // holds it.
  ASSERT_TRUE(mark_quality_reported(f.store, "d1").ok());
  set_quality_flags(f.store, "recording-1", {});
  reap(holder);
  EXPECT_EQ(f.clock->slept(), std::chrono::milliseconds(0));
  EXPECT_FALSE(f.logged("drafts_file_lock_timeout waited_ms=2000"));
  auto disk = f.on_disk();
  EXPECT_TRUE(disk[0].quality_reported);
  // An empty list of flags is a stored value and differs from having no flags at all.
  EXPECT_EQ(disk[0].quality_flags, std::vector<std::string>{});
}

TEST(DraftsStore, LockReleasedByTheOtherProcessIsTaken) {
  StoreFixture f;
  // Needs the real clock: the child lets go after 100 ms of real time, and the fake clock would
  // run through the whole timeout before that.
  DraftsStore real(drafts_path(f.paths), f.lock, real_clock(), f.files);
  // The child creates the lock file but not its folder.
  fs::create_directories(f.recordings);
  pid_t holder = fork_lock_holder(f.recordings / "drafts.json.lock", 100);
  ASSERT_GT(holder, 0);
  {
    auto g = real.lock();
    EXPECT_TRUE(g.file_locked());
  }
  // The child ends by itself, so it is only collected and not killed.
  int status = 0;
  ::waitpid(holder, &status, 0);
  EXPECT_FALSE(f.logged("drafts_file_lock_timeout waited_ms=2000"));
}

TEST(DraftsStore, WriterKilledAtRandomMomentsLeavesAParsableFile) {
  StoreFixture f;
  std::vector<Draft> start;
  // Forty drafts, whose notes the child rewrites in turn with 0 to 499 characters. The file keeps
  // changing its size, so a half written one would not parse.
  for (int i = 0; i < 40; ++i)
    start.push_back(draft("d" + std::to_string(i), "/r/recording-" + std::to_string(i) + ".wav"));
  f.put(start);
  // A fixed seed repeats the same delays of up to 2 ms in each run, though the point where the
  // child is hit still depends on scheduling.
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delay_us(0, 2000);
  for (int round = 0; round < 200; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The loop has no end, so the child cannot fall back into the test framework; the kill is its
    // only way out.
    if (pid == 0) {
      for (int n = 0;; ++n)
        (void)set_notes(f.store, "d" + std::to_string(n % 40),
                        {std::string(static_cast<size_t>(n % 500), 'x')});
    }
    ::usleep(static_cast<useconds_t>(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Reads the file directly, so the store gets no chance to set a broken one aside first.
    auto parsed = read_drafts(read_text(f.file));
    ASSERT_TRUE(parsed.ok()) << "round " << round;
    // The list must be a complete old or new one, and both have 40 drafts.
    ASSERT_EQ(parsed->size(), 40u);
  }
}

TEST(DraftsStore, FindByIdTakesTheFirstMatchExactly) {
  StoreFixture f;
  Draft a = draft("dup", "/r/recording-1.wav");
  a.title = "first";
  Draft b = draft("dup", "/r/recording-2.wav");
  b.title = "second";
  f.put({a, b});
  EXPECT_EQ(f.store.find_by_id("dup")->title, "first");
  // Ids are neither trimmed nor compared without case.
  EXPECT_FALSE(f.store.find_by_id(" dup").has_value());
  EXPECT_FALSE(f.store.find_by_id("DUP").has_value());
}

// ---- reuse of the parsed list ----

namespace {

// Rewrites the file's bytes as another writer would: in place (same inode, maybe the same
// size and time stamp) or through a new file renamed over it.
void rewrite(const fs::path& file, const std::string& bytes, bool in_place) {
  if (in_place) {
    write_text(file, bytes);
    return;
  }
  // The new file is written in the same folder, since a rename replaces the target in one step
  // only within one file system.
  auto tmp = file.parent_path() / "other-writer.tmp";
  write_text(tmp, bytes);
  fs::rename(tmp, file);
}

}  // namespace

TEST(DraftsCache, ChangesByAnotherWriterBetweenOperationsAreSeen) {
  for (bool in_place : {true, false}) {
    SCOPED_TRACE(in_place ? "in place" : "renamed over");
    StoreFixture f;
    Draft d = draft("d1", "/r/recording-1.wav");
    d.title = "A";
    f.put({d, draft("d2", "/r/recording-2.wav")});
    ASSERT_TRUE(set_notes(f.store, "d1", {"n1"}));  // read, parsed and kept in memory
    // Same length, so only the content tells the two files apart.
    std::string bytes = read_text(f.file);
    auto at = bytes.find(R"("title":"A")");
    ASSERT_NE(at, std::string::npos);
    // The text "title":"A" has 11 characters and so has its replacement, which keeps the file size
    // equal.
    bytes.replace(at, 11, R"("title":"B")");
    rewrite(f.file, bytes, in_place);

    // The list kept in memory still says "A", so trusting the size or the time stamp could give
    // the wrong answer.
    EXPECT_EQ(f.store.find_by_id("d1")->title, "B");
    EXPECT_EQ(f.store.snapshot_text(), bytes);
    // A change made now keeps the other writer's change.
    ASSERT_TRUE(set_notes(f.store, "d2", {"n2"}));
    auto disk = f.on_disk();
    ASSERT_EQ(disk.size(), 2u);
    EXPECT_EQ(disk[0].title, "B");
    // The note from the first operation and the title from the other writer both survive the
    // second operation, so it started from the new bytes.
    EXPECT_EQ(disk[0].notes, std::vector<std::string>{"n1"});
    EXPECT_EQ(disk[1].notes, std::vector<std::string>{"n2"});
  }
}

TEST(DraftsCache, ProcessesWithTheirOwnLocksSeeEachOthersSaves) {
  StoreFixture f;
  f.put({draft("d1", "/r/recording-1.wav")});
  // With a lock of its own the second store shares nothing with the first but the files.
  DraftsLock other_lock;  // what another process has
  DraftsStore other(drafts_path(f.paths), other_lock, f.clock, f.files);
  // From the second round on, both stores hold a list from the round before, which the other one
  // has changed since.
  for (int round = 0; round < 3; ++round) {
    const std::string mine = "mine " + std::to_string(round);
    const std::string theirs = "theirs " + std::to_string(round);
    ASSERT_TRUE(set_title(f.store, "d1", mine));
    EXPECT_EQ(other.find_by_id("d1")->title, mine);
    ASSERT_TRUE(set_notes(other, "d1", {theirs}));
    auto seen = f.store.find_by_id("d1");
    EXPECT_EQ(seen->title, mine);
    EXPECT_EQ(seen->notes, std::vector<std::string>{theirs});
  }
}

TEST(DraftsCache, FileThatTurnsBadOrGoesAwayIsNotServedFromMemory) {
  StoreFixture f;
  f.put({draft("d1", "/r/recording-1.wav")});
  // Fills the memory first, so that an outdated list is there to be served by mistake. The same is
  // done before each fault below.
  ASSERT_EQ(f.store.snapshot().size(), 1u);
  write_text(f.file, "[");
  EXPECT_TRUE(f.store.snapshot().empty());
  EXPECT_TRUE(f.logged("drafts_corrupt code=parse_failed action=backup_created"));
  // Even a plain read sets the bad file aside, not only an operation that wants to save.
  EXPECT_FALSE(fs::exists(f.file));

  f.put({draft("d2", "/r/recording-2.wav")});
  ASSERT_EQ(f.store.snapshot().size(), 1u);
  fs::remove(f.file);
  EXPECT_TRUE(f.store.snapshot().empty());
  EXPECT_EQ(f.store.snapshot_text(), "[]");
  EXPECT_FALSE(f.store.find_by_id("d2").has_value());

  f.put({draft("d3", "/r/recording-3.wav")});
  ASSERT_EQ(f.store.snapshot().size(), 1u);
  // The file is unchanged here, but as it cannot be read the remembered list is not used in its
  // place.
  f.files->fail_read = true;
  EXPECT_TRUE(f.store.snapshot().empty());
  EXPECT_EQ(set_notes(f.store, "d3", {"x"}).code(), "drafts_read_failed");
}

TEST(DraftsCache, UnchangedListIsSavedAndListedByteForByte) {
  // Every optional field, escapes, non-ASCII text and a byte of another encoding.
  const std::string fixture =
      R"([{"id":"draft-1767225600000-0","path":"/r/recording-1767225600000.flac",)"
      R"("created_at_ms":1767225600000,"size_bytes":42,"duration_s":1800.5,)"
      R"("recorded_duration_s":0.1,"client":{"id":"c-1","label":"Ann \"A\" Über","avatar":""},)"
      R"("status":"processing","recovery_attempts":2,"notes":["a\nb","日本語","\u0001"],)"
      R"("title":"T\\t","methodology_id":"m","session_id":"s","session_therapist_id":"t",)"
      R"("session_bound_at_ms":1,"uploaded_at_ms":2,"tus_upload_url":"https://x/y",)"
      R"("tus_created_at_ms":3,"quality_flags":[],"quality_reported":true,)"
      R"("server_status":"failed","server_failure_code":"c\udcff"},)"
      R"({"id":"d2","path":"/r/recording-2.wav","created_at_ms":0,"size_bytes":0,)"
      R"("duration_s":1e-7,"recorded_duration_s":3.0,"client":null,"status":"ready",)"
      R"("recovery_attempts":0,"notes":[],"title":null,"methodology_id":null,"session_id":null,)"
      R"("session_therapist_id":null,"session_bound_at_ms":null,"uploaded_at_ms":null,)"
      R"("tus_upload_url":null,"tus_created_at_ms":null,"quality_flags":null,)"
      R"("quality_reported":false,"server_status":null,"server_failure_code":null}])";
  StoreFixture f;
  // Written as text and not with put(), so the expected bytes do not come from the writer being
  // tested.
  write_text(f.file, fixture);
  EXPECT_EQ(f.store.snapshot_text(), fixture);
  // Setting the notes it already has saves the list unchanged.
  ASSERT_TRUE(set_notes(f.store, "draft-1767225600000-0", {"a\nb", "日本語", "\x01"}));
  // Equal notes still lead to a save, and that save must reproduce the fixture exactly.
  EXPECT_EQ(f.files->saves.load(), 1);
  EXPECT_EQ(read_text(f.file), fixture);
  EXPECT_EQ(f.store.snapshot_text(), fixture);
}

TEST(DraftsCache, HandWrittenFileIsListedAsItWouldBeSaved) {
  StoreFixture f;
  // The first draft is an array read by position: id, path, created_at_ms 5, size_bytes 6 and
  // duration_s 1.5. The second is an object with an unknown key, which is dropped from the
  // listing.
  const std::string hand =
      "[ [\"d1\", \"/r/recording-1.wav\", 5, 6, 1.50],\n"
      R"({"old_field":[1,{"x":null}],"id":"d2","path":"/r/recording-2.wav",)"
      R"("created_at_ms":7,"size_bytes":8,"duration_s":2}])";
  write_text(f.file, hand);
  Draft a = draft("d1", "/r/recording-1.wav");
  a.created_at_ms = 5;
  a.size_bytes = 6;
  a.duration_s = 1.5f;
  Draft b = draft("d2", "/r/recording-2.wav");
  b.created_at_ms = 7;
  b.size_bytes = 8;
  b.duration_s = 2.0f;
  const std::string canonical = write_drafts({a, b});
  EXPECT_EQ(f.store.snapshot_text(), canonical);
  // Asked twice because the second answer may come from memory and must be the same text.
  EXPECT_EQ(f.store.snapshot_text(), canonical);
  EXPECT_EQ(read_text(f.file), hand);  // listing writes nothing
}

TEST(DraftsCache, NonFiniteDurationIsReadBackAsTheFileHoldsIt) {
  StoreFixture f;
  Draft d = draft("d1", "/r/recording-1.wav");
  // JSON has no infinity. The value read back is the largest float, so after the save the store
  // must answer with that and not with the list it was handed.
  d.duration_s = std::numeric_limits<float>::infinity();
  {
    auto guard = f.store.lock();
    ASSERT_TRUE(f.store.save("test", {d}));
  }
  auto seen = f.store.snapshot();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].duration_s, std::numeric_limits<float>::max());
  EXPECT_EQ(seen, f.on_disk());
}

// ---- recording flow ----

TEST(RecordingFlow, BeginCreatesOnceAndCountsIds) {
  StoreFixture f;
  const auto ms = std::to_string(f.clock->unix_ms());
  RecordingClient client{"c", "Ann", ""};
  auto id = begin_recording_draft(f.store, "/r/recording-10.wav", client);
  // The id is made of the time and a number equal to the drafts already in the list: 0 here and 3
  // at the end of the test, where recordings 10, 11 and 12 are present. The number keeps ids apart
  // while the clock stands still.
  EXPECT_EQ(id, "draft-" + ms + "-0");
  // The -aec3 name belongs to the same family, so the existing id is returned. Nothing is saved
  // and the client stays, although none is passed here.
  auto again = begin_recording_draft(f.store, "/r/recording-10-aec3.wav", std::nullopt);
  EXPECT_EQ(again, id);
  EXPECT_EQ(f.files->saves, 1);
  auto d = f.on_disk()[0];
  EXPECT_EQ(d.status, DraftStatus::Recording);
  EXPECT_EQ(d.client, client);
  EXPECT_EQ(d.created_at_ms, static_cast<uint64_t>(f.clock->unix_ms()));

  (void)begin_recording_draft(f.store, "/r/recording-11.wav", std::nullopt);
  (void)begin_recording_draft(f.store, "/r/recording-12.wav", std::nullopt);
  EXPECT_EQ(begin_recording_draft(f.store, "/r/recording-13.wav", std::nullopt),
            "draft-" + ms + "-3");
}

// A data folder whose name is not UTF-8: its drafts are saved and read back, none set aside.
TEST(RecordingFlow, DraftsInAFolderNamedInAnotherEncodingStayReadable) {
  TempDir dir;
  // The name is split after \xe9 because a hex escape takes in every hex digit that follows, and
  // the next letter is an "e".
  AppPaths paths = AppPaths::at(dir.path /
                                "donn\xe9"
                                "es" /
                                "com.vantor.desktop");
  DraftsLock lock;
  DraftsStore store{drafts_path(paths), lock, std::make_shared<FakeClock>(),
                    std::make_shared<TestFiles>()};
  const auto wav = (paths.recordings_dir() / "recording-7.wav").string();
  ASSERT_TRUE(begin_recording_draft(store, wav, std::nullopt).has_value());
  // This second call has to read back what the first one saved. If that did not parse, the file
  // would be set aside and the list would end up with one draft.
  ASSERT_TRUE(begin_recording_draft(store, (paths.recordings_dir() / "recording-8.wav").string(),
                                    std::nullopt)
                  .has_value());
  auto list = store.snapshot();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, wav);
  for (const auto& e : fs::directory_iterator(paths.recordings_dir()))
    EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

TEST(RecordingFlow, BeginWithoutFamilyTouchesNothing) {
  StoreFixture f;
  // Neither name has "recording-" followed by a number, so there is no family and the file is not
  // even created.
  EXPECT_FALSE(begin_recording_draft(f.store, "/r/take-1.wav", std::nullopt).has_value());
  EXPECT_FALSE(begin_recording_draft(f.store, "/r/recording-x.wav", std::nullopt).has_value());
  EXPECT_FALSE(fs::exists(f.file));
}

TEST(RecordingFlow, AdvanceFollowsTheFileAndKeepsTheFirstDuration) {
  StoreFixture f;
  auto wav = f.recordings / "recording-5.wav";
  auto flac = f.recordings / "recording-5.flac";
  write_text(wav, std::string(1000, 'w'));
  write_text(flac, std::string(300, 'f'));
  // The two files report different lengths and sizes, so each check shows which file a value was
  // taken from.
  DurationReader duration = [&](const fs::path& p) { return p == wav ? 12.5f : 12.0f; };
  RecordingClient ann{"c1", "Ann", ""};
  (void)begin_recording_draft(f.store, wav.string(), ann);

  // Passing no client keeps the one stored at the beginning; passing one, as further down,
  // replaces it.
  advance_draft(f.store, "recording-5", wav.string(), std::nullopt, DraftStatus::Processing,
                duration);
  auto d = f.on_disk()[0];
  EXPECT_EQ(d.status, DraftStatus::Processing);
  EXPECT_EQ(d.size_bytes, 1000u);
  EXPECT_EQ(d.duration_s, 12.5f);
  EXPECT_EQ(d.recorded_duration_s, 12.5f);
  EXPECT_EQ(d.client, ann);

  RecordingClient bob{"c2", "Bob", "b.png"};
  advance_draft(f.store, "recording-5", flac.string(), bob, DraftStatus::Ready, duration);
  d = f.on_disk()[0];
  EXPECT_EQ(d.path, flac.string());
  EXPECT_EQ(d.size_bytes, 300u);
  EXPECT_EQ(d.duration_s, 12.0f);
  // duration_s follows the current file, while recorded_duration_s keeps the 12.5 of the first
  // one.
  EXPECT_EQ(d.recorded_duration_s, 12.5f);
  EXPECT_EQ(d.client, bob);
}

TEST(RecordingFlow, AdvanceResetsAttemptsOnlyWhenReady) {
  StoreFixture f;
  Draft d = draft("d", "/r/recording-8.wav");
  d.recovery_attempts = 2;
  f.put({d});
  // The file does not exist, but the draft does, so its status still changes. Processing keeps the
  // two attempts and Ready sets them to 0.
  advance_draft(f.store, "recording-8", "/r/recording-8.wav", std::nullopt, DraftStatus::Processing,
                kNoDuration);
  EXPECT_EQ(f.on_disk()[0].recovery_attempts, 2u);
  advance_draft(f.store, "recording-8", "/r/recording-8.wav", std::nullopt, DraftStatus::Ready,
                kNoDuration);
  EXPECT_EQ(f.on_disk()[0].recovery_attempts, 0u);
  // A file that cannot be examined still moves path and status; the save happens every time.
  EXPECT_EQ(f.files->saves, 2);
}

TEST(RecordingFlow, AdvanceWithoutDraftOrFileChangesNothing) {
  StoreFixture f;
  // There is neither a draft to change nor a file to describe, so no draft is made up.
  advance_draft(f.store, "recording-9", "/nowhere/recording-9.wav", std::nullopt,
                DraftStatus::Ready, kNoDuration);
  EXPECT_FALSE(fs::exists(f.file));
  write_text(f.recordings / "recording-9.wav", "abcd");
  advance_draft(f.store, "recording-9", (f.recordings / "recording-9.wav").string(), std::nullopt,
                DraftStatus::Ready, [](const fs::path&) { return 2.0f; });
  // at() throws on an empty list, where [] would be undefined behaviour.
  auto d = f.on_disk().at(0);
  EXPECT_EQ(d.size_bytes, 4u);
  EXPECT_EQ(d.duration_s, 2.0f);
  EXPECT_EQ(d.recorded_duration_s, 2.0f);
  EXPECT_EQ(d.status, DraftStatus::Ready);
}

TEST(RecordingFlow, QualityFlagsGoToTheFirstDraftOfTheFamily) {
  StoreFixture f;
  // The first draft has no family and is passed over. Of the two in family recording-4 only the
  // earlier one gets the flags.
  f.put({draft("nofam", "/r/other.wav"), draft("a", "/r/recording-4.wav"),
         draft("b", "/r/recording-4.flac")});
  set_quality_flags(f.store, "recording-4", {"no_speech"});
  auto disk = f.on_disk();
  EXPECT_FALSE(disk[0].quality_flags.has_value());
  EXPECT_EQ(disk[1].quality_flags, std::vector<std::string>{"no_speech"});
  EXPECT_FALSE(disk[2].quality_flags.has_value());
  // An unknown family is ignored without an error and without a save.
  set_quality_flags(f.store, "recording-77", {"x"});
  EXPECT_EQ(f.files->saves, 1);
}

// ---- recovery ----

TEST(Recovery, RerunCountsAndFailuresMark) {
  StoreFixture f;
  f.put({draft("a", "/r/recording-4.wav")});
  // The answer is the new count, here 0 plus 1.
  EXPECT_EQ(note_postpass_rerun(f.store, "recording-4").value(), 1u);
  EXPECT_EQ(note_postpass_rerun(f.store, "recording-5").code(), "draft_not_found");

  // Failures share the counter with reruns, so this one makes it 2 and the draft is marked
  // RecoveryFailed.
  EXPECT_EQ(mark_recovery_failure(f.store, "recording-4", "/r/recording-4.wav"), 2u);
  auto d = f.on_disk()[0];
  EXPECT_EQ(d.status, DraftStatus::RecoveryFailed);

  const auto ms = std::to_string(f.clock->unix_ms());
  // There is no draft yet, so one is created with a count of 1. It stays in Recording and is not
  // marked as failed.
  EXPECT_EQ(mark_recovery_failure(f.store, "recording-6", "/r/recording-6.wav"), 1u);
  auto fresh = f.on_disk()[1];
  EXPECT_EQ(fresh.id, "draft-" + ms + "-1");
  EXPECT_EQ(fresh.status, DraftStatus::Recording);
  EXPECT_EQ(fresh.recovery_attempts, 1u);
  EXPECT_EQ(fresh.path, "/r/recording-6.wav");
}

TEST(Recovery, PurgeDropsDraftsWhoseFilesAreGone) {
  StoreFixture f;
  write_text(f.recordings / "recording-1.flac", "x");
  // A ready draft is kept, though no file of its family is in the recordings folder.
  Draft ready = draft("ready", "/elsewhere/recording-2.wav");
  // Its path points elsewhere, but recording-1.flac lies in the recordings folder, and one file of
  // the family is enough to keep the draft.
  Draft present = draft("present", "/r/recording-1.wav");
  present.status = DraftStatus::Processing;
  Draft gone = draft("gone", "/r/recording-3.wav");
  gone.status = DraftStatus::Recording;
  // Without a family there is nothing to look for on disk, so this draft is dropped.
  Draft nofam = draft("nofam", "/r/x.wav");
  nofam.status = DraftStatus::RecoveryFailed;
  f.put({ready, present, gone, nofam});
  purge_phantoms(f.store, f.recordings);
  auto disk = f.on_disk();
  ASSERT_EQ(disk.size(), 2u);
  EXPECT_EQ(disk[0].id, "ready");
  EXPECT_EQ(disk[1].id, "present");
  int saves = f.files->saves;
  // A second run finds nothing to drop and must not save.
  purge_phantoms(f.store, f.recordings);
  EXPECT_EQ(f.files->saves, saves);
}

// ---- upload and import ----

TEST(UploadState, KeepsAndForgetsTheUploadUrl) {
  StoreFixture f;
  f.put({draft("a", "/r/recording-4.wav")});
  EXPECT_FALSE(kept_tus_upload(f.store, "/r/recording-4.flac").has_value());
  // The draft holds the wav and the call names the flac; the family joins them, as it does for the
  // lookup below.
  set_tus_upload_url(f.store, "/r/recording-4.flac", "https://t/1");
  auto kept = kept_tus_upload(f.store, "/r/recording-4.flac");
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->url, "https://t/1");
  EXPECT_EQ(kept->created_at_ms, static_cast<uint64_t>(f.clock->unix_ms()));
  // Storing an address for a path without a family is ignored silently, while clearing one reports
  // the missing family.
  set_tus_upload_url(f.store, "/r/none.flac", "https://t/2");
  EXPECT_EQ(clear_tus_upload_url(f.store, "/r/none.flac").code(), "draft_family_missing");
  const int saves = f.files->saves;
  EXPECT_TRUE(clear_tus_upload_url(f.store, "/r/recording-4.wav").ok());
  EXPECT_FALSE(f.on_disk()[0].tus_upload_url.has_value());
  EXPECT_FALSE(f.on_disk()[0].tus_created_at_ms.has_value());
  // The address is already gone, so this succeeds without a save and the count rises by one in
  // all.
  EXPECT_TRUE(clear_tus_upload_url(f.store, "/r/recording-4.wav").ok());
  EXPECT_EQ(f.files->saves, saves + 1);
}

TEST(UploadState, RegisterImportedReusesTheSessionsDraft) {
  StoreFixture f;
  auto file = f.recordings / "recording-99.mp3";
  write_text(file, "mp3bytes");
  RecordingClient c{"c", "L", ""};
  auto path = register_imported(f.store, file.string(), "s1", "t1", c, kNoDuration);
  ASSERT_TRUE(path.ok());
  EXPECT_EQ(*path, file.string());
  auto d = f.on_disk()[0];
  // "mp3bytes" is 8 characters long.
  EXPECT_EQ(d.size_bytes, 8u);
  EXPECT_EQ(d.session_id, "s1");
  EXPECT_EQ(d.session_therapist_id, "t1");
  EXPECT_EQ(d.session_bound_at_ms, d.created_at_ms);
  EXPECT_EQ(d.client, c);
  EXPECT_EQ(d.status, DraftStatus::Ready);

  auto other = f.recordings / "recording-100.mp3";
  write_text(other, "x");
  // Session s1 already has a draft, so the answer is the path of the first file and the new one
  // gets no draft.
  EXPECT_EQ(
      register_imported(f.store, other.string(), "s1", "t1", std::nullopt, kNoDuration).value(),
      file.string());
  // This file was not written, so the import fails before anything is saved. One save remains in
  // all, from the first import.
  EXPECT_EQ(register_imported(f.store, (f.recordings / "recording-5.wav").string(), "s2", "t1",
                              std::nullopt, kNoDuration)
                .code(),
            "imported_file_missing");
  EXPECT_EQ(f.files->saves, 1);
}

TEST(Annotation, TrimRule) {
  EXPECT_EQ(trim_annotation("  Title\n"), "Title");
  EXPECT_EQ(trim_annotation("a   b"), "a   b");
  // Besides the ASCII blanks these are U+00A0, U+3000, U+0085 and U+2028. Text made of blanks
  // alone gives no value, not an empty string.
  EXPECT_EQ(trim_annotation(" \t\r\n\xC2\xA0\xE3\x80\x80\xC2\x85\xE2\x80\xA8"), std::nullopt);
  EXPECT_EQ(trim_annotation(""), std::nullopt);
  EXPECT_EQ(trim_annotation("\xE2\x80\x8B"), "\xE2\x80\x8B");  // U+200B stays
  // U+200A in front and U+205F behind are trimmed as well, each three bytes long, so the cut falls
  // on whole characters.
  EXPECT_EQ(trim_annotation("\xE2\x80\x8A"
                            "x"
                            "\xE2\x81\x9F"),
            "x");
}
