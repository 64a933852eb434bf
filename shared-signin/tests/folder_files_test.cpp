/*
 * Tests the device lock and the signed-out stamp on real files below a scratch folder, with child
 * processes running LOCK_TOOL where another holder is needed. The fixtures only name the paths, so
 * a test creates the folder itself when it must plant something there before the code under test
 * runs. Tests with planted links also check the link's target, since a refused call could still
 * have touched it. Giving a folder to another user takes root, so those checks are skipped for
 * ordinary users.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "scratch_folder.h"
#include "shared_signin/device_lock.h"
#include "shared_signin/shared_record.h"
#include "shared_signin/signin_folder.h"

namespace shared_signin {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using signin_test::ChildProcess;

// A missing file reads as empty text, so a comparison fails with a message and nothing is thrown.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the content is in the file before
// the next call looks. Opening follows a link at `path`.
void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Sets the last-write time of `path` itself (not of what a link points to).
void set_age(const std::filesystem::path& path, std::chrono::nanoseconds age) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // A negative age gives a time in the future.
  auto when = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) - age;
  auto whole = std::chrono::duration_cast<std::chrono::seconds>(when);
  timespec times[2] = {{whole.count(), (when - whole).count()}, {whole.count(), (when - whole).count()}};
  // A failed ASSERT here returns from this helper only; the test itself carries on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Paths for one test, below a scratch folder of its own. Neither `folder` nor its parent "nested"
// exists at the start, so acquiring the lock has to create both.
class DeviceLockFiles : public testing::Test {
 protected:
  // A folder like the shared temporary folder: anyone may create entries in it, with
  // the sticky bit or (`sticky` false) without.
  std::filesystem::path shared_parent(bool sticky = true) {
    std::filesystem::path parent = scratch.path() / (sticky ? "shared" : "shared-plain");
    std::filesystem::create_directories(parent);
    // Set explicitly, because the process's umask can take bits away from the mode that
    // create_directories gives.
    std::filesystem::permissions(parent, std::filesystem::perms(sticky ? 01777 : 0777));
    return parent;
  }

  // Must stay the first member: the paths below are initialised from it, in order of declaration.
  signin_test::ScratchFolder scratch;
  std::filesystem::path folder = scratch.path() / "nested" / "tovik-signin-test";
  std::filesystem::path lock_path = folder / "device.lock";
};

TEST_F(DeviceLockFiles, CreatesPrivateFolderAndLockFileWithProcessId) {
  auto lock = acquire_device_lock(folder, kLockTimeout);
  ASSERT_TRUE(lock) << lock.error().text;
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(read_file(lock_path), std::to_string(::getpid()) + "\n");
  EXPECT_TRUE(lock->armed());
  release_device_lock(*lock);
  EXPECT_FALSE(lock->armed());
  EXPECT_FALSE(std::filesystem::exists(lock_path));
  release_device_lock(*lock);  // a second release does nothing
}

TEST_F(DeviceLockFiles, ReleasedOnScopeExitAndOnlyOnceWhenMoved) {
  {
    auto lock = acquire_device_lock(folder, kLockTimeout);
    ASSERT_TRUE(lock);
    // At the end of the block `moved` is destroyed first and removes the file; `*lock`, disarmed
    // by the move, is destroyed after it.
    DeviceLock moved = std::move(*lock);
    EXPECT_FALSE(lock->armed());
    EXPECT_TRUE(std::filesystem::exists(lock_path));
  }
  EXPECT_FALSE(std::filesystem::exists(lock_path));
}

TEST_F(DeviceLockFiles, NotReentrant) {
  auto first = acquire_device_lock(folder, kLockTimeout);
  ASSERT_TRUE(first);
  // The same thread asks again while it holds the lock. A short bound is enough, because nothing
  // will release the first lock during the wait.
  auto second = acquire_device_lock(folder, 200ms);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().kind, LockFailure::Kind::timed_out);
  // The attempt that failed must not take the holder's file with it.
  EXPECT_TRUE(std::filesystem::exists(lock_path));
}

TEST_F(DeviceLockFiles, LiveLockHeldElsewhereTimesOutAfterThreeSeconds) {
  ChildProcess holder({LOCK_TOOL, "hold", folder.string(), "30"}, {false, true, {}});
  // Waits until the child says it holds the lock; without that, this process could get there first
  // and the test would prove nothing.
  ASSERT_EQ(holder.read_line(10s), "held");
  auto start = Clock::now();
  auto lock = acquire_device_lock(folder, kLockTimeout);
  auto waited = Clock::now() - start;
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockFailure::Kind::timed_out);
  // The lower bound catches giving up early; the upper one leaves half a second for a slow
  // machine.
  EXPECT_GE(waited, 3s);
  EXPECT_LT(waited, 3s + 500ms);
}

TEST_F(DeviceLockFiles, StaleLockIsRemovedAtOnce) {
  std::filesystem::create_directories(folder);
  write_file(lock_path, "99999\n");
  // Together with the 19 s case in the next test, this pins the age at which a lock turns stale to
  // between 19 and 20.05 seconds.
  set_age(lock_path, 20s + 50ms);
  auto start = Clock::now();
  auto lock = acquire_device_lock(folder, kLockTimeout);
  ASSERT_TRUE(lock);
  // Far below the lock timeout, so the stale file can't have been waited out.
  EXPECT_LT(Clock::now() - start, 100ms);
  EXPECT_EQ(read_file(lock_path), std::to_string(::getpid()) + "\n");
}

TEST_F(DeviceLockFiles, YoungOrFutureLockIsLeftAlone) {
  std::filesystem::create_directories(folder);
  // The second age dates the file a minute ahead, as happens when the clock is set back; that must
  // not pass for an old lock.
  for (auto age : {std::chrono::nanoseconds(19s), std::chrono::nanoseconds(-60s)}) {
    SCOPED_TRACE(age.count());
    write_file(lock_path, "1\n");
    set_age(lock_path, age);
    auto lock = acquire_device_lock(folder, 200ms);
    ASSERT_FALSE(lock);
    EXPECT_EQ(lock.error().kind, LockFailure::Kind::timed_out);
    // The old content shows that the file was neither removed nor rewritten.
    EXPECT_EQ(read_file(lock_path), "1\n");
  }
}

TEST_F(DeviceLockFiles, PlantedLinkAtLockFileIsNeverFollowed) {
  std::filesystem::create_directories(folder);
  std::filesystem::path target = scratch.path() / "precious";
  write_file(target, "keep me\n");
  std::filesystem::create_symlink(target, lock_path);
  // The link is new, so it counts as a live lock and the attempt fails.
  auto lock = acquire_device_lock(folder, 200ms);
  EXPECT_FALSE(lock);
  EXPECT_EQ(read_file(target), "keep me\n");
  // An old link is a stale lock: the link goes, the file it names stays.
  set_age(lock_path, 60s);
  // set_age changed the time of the link itself, so the age that counts here is the link's and not
  // that of the file it names.
  auto taken = acquire_device_lock(folder, 200ms);
  ASSERT_TRUE(taken);
  EXPECT_FALSE(std::filesystem::is_symlink(lock_path));
  EXPECT_EQ(read_file(target), "keep me\n");
}

// A folder in a world-writable parent, where anyone could have planted it, is refused
// when it is a link or another user's; what is no folder is refused anywhere.
TEST_F(DeviceLockFiles, RefusesUnsafeFolders) {
  std::filesystem::path real = scratch.path() / "real";
  std::filesystem::create_directories(real);
  // One link in a sticky parent and one in a plain world-writable parent: the sticky bit must not
  // make a planted link acceptable.
  const std::filesystem::path planted[] = {shared_parent() / "link", shared_parent(false) / "link"};
  for (const std::filesystem::path& link : planted) std::filesystem::create_directory_symlink(real, link);
  std::filesystem::path file = scratch.path() / "file";
  write_file(file, "");
  // The last path has a regular file as its parent, so the folder can't be created at all.
  for (const std::filesystem::path& unsafe : {planted[0], planted[1], file, file / "below"}) {
    SCOPED_TRACE(unsafe.string());
    auto lock = acquire_device_lock(unsafe, kLockTimeout);
    ASSERT_FALSE(lock);
    // The kind tells a refusal from a wait that ran out.
    EXPECT_EQ(lock.error().kind, LockFailure::Kind::io);
    EXPECT_FALSE(lock.error().text.empty());
  }
  // No lock file may have been made through either link.
  EXPECT_FALSE(std::filesystem::exists(real / "device.lock"));
}

TEST_F(DeviceLockFiles, RefusesFolderOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  // The shared parent is what matters: the next test gives a folder to the same user id in a
  // private parent, and there it is accepted.
  std::filesystem::path planted = shared_parent() / "tovik-signin-test";
  std::filesystem::create_directories(planted);
  ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
  auto lock = acquire_device_lock(planted, kLockTimeout);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockFailure::Kind::io);
  EXPECT_FALSE(std::filesystem::exists(planted / "device.lock"));
}

// Outside a world-writable parent the folder is the user's own choice (TOVIK_SIGNIN_DIR,
// or under XDG_RUNTIME_DIR): a link to a folder is followed, in both a private and an
// ordinary parent, and so is a folder that another user gave this one the use of.
TEST_F(DeviceLockFiles, FollowsTheUsersOwnFolderElsewhere) {
  std::filesystem::path real = scratch.path() / "real";
  std::filesystem::create_directories(real);
  std::filesystem::path open_parent = scratch.path() / "open";
  std::filesystem::create_directories(open_parent);
  // Others may enter this parent but can't create entries in it, so it isn't world-writable.
  std::filesystem::permissions(open_parent, std::filesystem::perms(0755));
  std::vector<std::filesystem::path> links = {scratch.path() / "link", open_parent / "link"};
  for (const std::filesystem::path& link : links) std::filesystem::create_directory_symlink(real, link);
  for (const std::filesystem::path& link : links) {
    SCOPED_TRACE(link.string());
    auto lock = acquire_device_lock(link, kLockTimeout);
    ASSERT_TRUE(lock) << lock.error().text;
    EXPECT_TRUE(std::filesystem::exists(real / "device.lock"));
    release_device_lock(*lock);
    advance_signed_out_at(link);
    EXPECT_GT(read_signed_out_at(real), 0);
    // Removes the stamp so that the next link has to write its own for the check above to pass.
    std::filesystem::remove(real / "signed-out-at");
  }
  // From here on root is needed to change the owner; the links above are checked for every user.
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chown(real.c_str(), 65534, 65534), 0);
  auto lock = acquire_device_lock(real, kLockTimeout);
  ASSERT_TRUE(lock) << lock.error().text;
}

TEST_F(DeviceLockFiles, EightContendersNeverOverlap) {
  std::vector<ChildProcess> contenders;
  // All eight are started before the first is waited for, so that they compete for the lock.
  for (int i = 0; i < 8; ++i) contenders.emplace_back(std::vector<std::string>{LOCK_TOOL, "count", folder.string(), "100"},
                                                      ChildProcess::Options{});
  for (ChildProcess& contender : contenders) EXPECT_EQ(contender.wait(60s), 0);
  // Eight contenders with 100 counts each make 800. If two of them overlapped and read the same
  // number, one update would be lost and the total would fall short.
  EXPECT_EQ(read_file(folder / "counter"), "800\n");
  EXPECT_FALSE(std::filesystem::exists(lock_path));
}

// Adds the stamp's path to the lock fixture, whose `folder` is initialised before it.
class SignedOutStampFiles : public DeviceLockFiles {
 protected:
  std::filesystem::path stamp_path = folder / "signed-out-at";
};

TEST_F(SignedOutStampFiles, ReadsFileContent) {
  std::filesystem::create_directories(folder);
  struct Case {
    std::string content;
    std::int64_t stamp;
  };
  // " +5 " is trimmed and loses its sign. 9223372036854775808 is one more than the largest signed
  // value; it still fits the unsigned magnitude and is turned down by the range check. "5\xFF"
  // fails the UTF-8 check before any parsing.
  const Case cases[] = {
      {"1700000000000\n", 1700000000000}, {" +5 ", 5}, {"-3", -3},  {"12a", 0},
      {"+", 0}, {"", 0}, {"9223372036854775808", 0}, {"5\xFF", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    write_file(stamp_path, c.content);
    EXPECT_EQ(read_signed_out_at(folder), c.stamp);
  }
  std::filesystem::remove(stamp_path);
  // Neither a missing file nor a missing folder is an error: both read as 0, like content that
  // can't be parsed.
  EXPECT_EQ(read_signed_out_at(folder), 0);
  EXPECT_EQ(read_signed_out_at(scratch.path() / "missing"), 0);
}

TEST_F(SignedOutStampFiles, AdvanceWritesNowThenKeepsGrowing) {
  std::int64_t before = now_ms();
  advance_signed_out_at(folder);
  std::int64_t first = read_signed_out_at(folder);
  EXPECT_GE(first, before);
  // The two clock readings bracket the stamp, so it must be the time of the call itself.
  EXPECT_LE(first, now_ms());
  EXPECT_EQ(read_file(stamp_path), std::to_string(first) + "\n");
  // An hour ahead of the clock, as if the clock had since been set back. The stamp must still
  // grow, so the result is the old value plus 1 and not the current time.
  std::int64_t future = now_ms() + 3'600'000;
  write_file(stamp_path, std::to_string(future) + "\n");
  advance_signed_out_at(folder);
  EXPECT_EQ(read_signed_out_at(folder), future + 1);
}

TEST_F(SignedOutStampFiles, PlantedLinkIsNeitherReadNorWrittenThrough) {
  std::filesystem::create_directories(folder);
  std::filesystem::path target = scratch.path() / "precious";
  write_file(target, "5\n");
  std::filesystem::create_symlink(target, stamp_path);
  // The target holds 5, so reading through the link would give 5 and not 0.
  EXPECT_EQ(read_signed_out_at(folder), 0);
  advance_signed_out_at(folder);
  // The link makes the open itself fail, so O_TRUNC never empties the target.
  EXPECT_EQ(read_file(target), "5\n");
  EXPECT_TRUE(std::filesystem::is_symlink(stamp_path));
}

TEST_F(SignedOutStampFiles, PlantedPipeOrFolderReadsZeroAtOnce) {
  std::filesystem::create_directories(folder);
  // Opening a pipe for reading normally waits for a writer, and here none will come. With
  // O_NONBLOCK the open returns at once, and the check for a regular file then gives 0.
  ASSERT_EQ(::mkfifo(stamp_path.c_str(), 0600), 0);
  auto start = Clock::now();
  EXPECT_EQ(read_signed_out_at(folder), 0);
  EXPECT_LT(Clock::now() - start, 1s);
  std::filesystem::remove(stamp_path);
  // A folder can be opened for reading, so it is the same check for a regular file that turns it
  // away.
  std::filesystem::create_directory(stamp_path);
  EXPECT_EQ(read_signed_out_at(folder), 0);
}

TEST_F(SignedOutStampFiles, PlantedPipeDoesNotHoldUpTheWriter) {
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::mkfifo(stamp_path.c_str(), 0600), 0);
  // Runs on another thread so that a writer stuck in open() shows up as a timeout here and doesn't
  // hang the test.
  auto advancing = std::async(std::launch::async, [&] { advance_signed_out_at(folder); });
  const bool finished = advancing.wait_for(1s) == std::future_status::ready;
  if (!finished) {
    // A reader on the pipe frees a writer stuck there, so that the test still ends.
    int reader = ::open(stamp_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Also needed because the destructor of a future from std::async waits for its task.
    advancing.wait();
    ::close(reader);
  }
  EXPECT_TRUE(finished);
}

TEST_F(SignedOutStampFiles, FolderNamedWithTrailingSlashIsPrivateToo) {
  // A path that ends in a slash has an empty file name, and its parent_path() is the folder
  // itself. The folder must still come out with mode 0700.
  advance_signed_out_at(folder.string() + "/");
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_GT(read_signed_out_at(folder), 0);
}

TEST_F(SignedOutStampFiles, AdvanceIntoUnsafeFolderWritesNothing) {
  std::filesystem::path real = scratch.path() / "real";
  std::filesystem::create_directories(real);
  std::filesystem::path link = shared_parent() / "link";
  std::filesystem::create_directory_symlink(real, link);
  // The call returns nothing, so the refusal can only be seen from the missing file in the link's
  // target.
  advance_signed_out_at(link);
  EXPECT_FALSE(std::filesystem::exists(real / "signed-out-at"));
}

}  // namespace
}  // namespace shared_signin
