#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/PrivateFolder.h"
#include "platform/TextCodec.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/OtherFileSystem.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("atomic-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    target_ = dir_ / "data.bin";
    std::ofstream(target_) << "original";
    ::chmod(target_.c_str(), 0640);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Content() const {
    std::ifstream in(target_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), {})); }
  CString Target() const { return CString(Utf8ToUtf16(target_.string())); }

  fs::path dir_, target_;
};

TEST_F(AtomicFileTest, CommitReplacesTheContentAndKeepsTheMode) {
  ASSERT_TRUE(WriteFileAtomically(Target(), "new content", 11));
  EXPECT_EQ(Content(), "new content");
  struct stat st;
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFileTest, ANewFileTakesTheDefaultModeNarrowedByTheUmask) {
  fs::path fresh = dir_ / "fresh.bin";
  mode_t old = ::umask(022);
  bool ok = WriteFileAtomically(CString(Utf8ToUtf16(fresh.string())), "x", 1);
  ::umask(old);
  ASSERT_TRUE(ok);
  struct stat st;
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // never writable by others
}

TEST_F(AtomicFileTest, ATargetWithALoneSurrogateIsRefused) {
  // The file its name would be replaced into stays as it is.
  const fs::path replaced = dir_ / "s\xEF\xBF\xBD.bin";
  std::ofstream(replaced) << "other";
  const CString lone(Utf8ToUtf16(dir_.string()) + u"/s" + char16_t{0xDC00} + u".bin");
  EXPECT_FALSE(WriteFileAtomically(lone, "new", 3));
  std::ifstream in(replaced);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "other");
  EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(AtomicFileTest, AGivenModeHoldsWhateverTheUmask) {
  const mode_t old = ::umask(077);
  ASSERT_TRUE(WriteFileAtomically(Target(), "x", 1, 0660));
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat(target_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
}

TEST_F(AtomicFileTest, AFailureAtAnyStepLeavesTheOriginalAndNoTemporaryFile) {
  for (auto step :
       {CAtomicFile::Step::Create, CAtomicFile::Step::Write, CAtomicFile::Step::Flush, CAtomicFile::Step::Rename}) {
    {
      CAtomicFile f;
      f.SetFailureHook([step](CAtomicFile::Step s) { return s == step; });
      bool ok = f.Begin(Target());
      ok = ok && f.Write("new", 3);
      ok = ok && f.Commit();
      EXPECT_FALSE(ok) << static_cast<int>(step);
    }
    EXPECT_EQ(Content(), "original") << static_cast<int>(step);
    EXPECT_EQ(FilesInFolder(), 1u) << static_cast<int>(step);
  }
}

// What another user of a shared folder (no sticky bit) can do to a rewrite in flight: swap our
// temporary file for a link to a file only we may write, or rename a file of theirs over ours
// just before or just after our rename. Nothing is ever written through the link, and a target
// that is not the file written is reported as a failed write.
TEST_F(AtomicFileTest, ALinkOrAFileSwappedInIsNeverWrittenAndTheWriteFails) {
  enum class Swap { TemporaryForLinkBeforeWrite, TemporaryForLinkBeforeRename, TargetAfterRename };
  for (Swap swap : {Swap::TemporaryForLinkBeforeWrite, Swap::TemporaryForLinkBeforeRename, Swap::TargetAfterRename}) {
    SCOPED_TRACE(static_cast<int>(swap));
    const fs::path secret = dir_ / "secret", theirs = dir_ / "theirs";
    std::ofstream(secret) << "secret";
    std::ofstream(theirs) << "theirs";
    CAtomicFile f;
    ASSERT_TRUE(f.Begin(Target()));
    const std::string temp = Utf16ToUtf8(f.TemporaryPath().view());
    auto linkTemporary = [&] {
      fs::rename(temp, dir_ / "ours-moved-away");
      fs::create_symlink(secret, temp);
    };
    if (swap == Swap::TemporaryForLinkBeforeWrite) linkTemporary();
    f.SetRaceHook([&](bool renamed) {
      if (!renamed && swap == Swap::TemporaryForLinkBeforeRename) linkTemporary();
      if (renamed && swap == Swap::TargetAfterRename) fs::rename(theirs, target_);
    });
    ASSERT_TRUE(f.Write("new content", 11));
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(f.LastError(), kReplacedByAnother);
    std::ifstream in(secret);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "secret") << "never written through the link";
    if (swap == Swap::TargetAfterRename) {
      EXPECT_EQ(Content(), "theirs");
    } else {
      EXPECT_EQ(Content(), "original") << "their link is not renamed over the target";
      EXPECT_TRUE(fs::is_symlink(temp)) << "their link is theirs: left alone";
    }
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(target_) << "original";
  }
}

TEST_F(AtomicFileTest, AWriterDroppedBeforeCommitChangesNothing) {
  {
    CAtomicFile f;
    ASSERT_TRUE(f.Begin(Target()));
    ASSERT_TRUE(f.Write("half", 4));
  }
  EXPECT_EQ(Content(), "original");
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFileTest, ANewFileGetsTheBitsTheUmaskLeaves) {
  const fs::path fresh = dir_ / "fresh.bin";
  const mode_t old = ::umask(027);
  const bool written = WriteFileAtomically(CString(Utf8ToUtf16(fresh.string())), "x", 1);
  ::umask(old);
  ASSERT_TRUE(written);
  struct stat st;
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The mode a rewrite gives, for each kind of name it replaces: a regular file lends only its
// read, write and execute bits; a link (whatever its target's bits) and a FIFO lend nothing, the
// new file gets the umask's default.
TEST_F(AtomicFileTest, OnlyARegularFileLendsItsModeAndOnlyItsPermissionBits) {
  const fs::path other = dir_ / "other.bin";
  std::ofstream(other) << "another file";
  ::chmod(other.c_str(), 06777);
  struct Case {
    const char* name;
    int make;  // 0 regular file, 1 link to `other`, 2 FIFO
    mode_t mode;
    mode_t expected;
  } cases[] = {
      {"setuid regular file", 0, 06755, 0755},
      {"sticky regular file", 0, 01640, 0640},
      {"link to a 06777 file", 1, 0, 0644},
      {"FIFO", 2, 0666, 0644},
  };
  const mode_t old = ::umask(022);
  for (const Case& c : cases) {
    const fs::path name = dir_ / "settings.ini";
    fs::remove(name);
    if (c.make == 0) {
      std::ofstream(name) << "old";
      ::chmod(name.c_str(), c.mode);
    } else if (c.make == 1) {
      ASSERT_EQ(::symlink(other.c_str(), name.c_str()), 0);
    } else {
      ASSERT_EQ(::mkfifo(name.c_str(), c.mode), 0);
    }
    EXPECT_TRUE(WriteFileAtomically(CString(Utf8ToUtf16(name.string())), "new", 3)) << c.name;
    struct stat st;
    ASSERT_EQ(::lstat(name.c_str(), &st), 0) << c.name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << c.name;
    EXPECT_EQ(st.st_mode & 07777, c.expected) << c.name;
  }
  ::umask(old);
  struct stat st;
  ASSERT_EQ(::stat(other.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 06777u);  // the link's target is left as it was
  std::ifstream in(other);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "another file");
}

// Runs `step` in a child process as the account `uid`/`gid`, in `folder` (entered before the
// account changes, so that the folders above it need not be open to that account). Answers the
// step's result, or -1 when the child could not become that account.
int RunAs(uid_t uid, gid_t gid, const fs::path& folder, int (*step)()) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0 || ::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
      ::_exit(255);
    ::umask(0);
    ::_exit(step());
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// In a shared folder with the sticky bit, another account plants a link under the settings'
// name to a file of its own that all may write. The superuser's rewrite replaces the link by a
// file of the default mode, which that account cannot write to.
TEST_F(AtomicFileTest, ALinkPlantedByAnotherAccountInASharedFolderLendsItNoWayIntoTheRewrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as a second account needs the superuser";
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "no account \"nobody\" on this system";
  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  ::chmod(shared.c_str(), 01777);
  const int planted = RunAs(nobody->pw_uid, nobody->pw_gid, shared, [] {
    const int fd = ::open("own.txt", O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return 1;
    ::close(fd);
    return ::symlink("own.txt", "settings.ini") == 0 ? 0 : 2;
  });
  ASSERT_EQ(planted, 0);
  const fs::path name = shared / "settings.ini";
  const mode_t old = ::umask(022);
  const bool written = WriteFileAtomically(CString(Utf8ToUtf16(name.string())), "root's settings", 15);
  ::umask(old);
  ASSERT_TRUE(written);
  struct stat st;
  ASSERT_EQ(::lstat(name.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  // The other account can neither append to the new file nor have had its own file written.
  EXPECT_EQ(RunAs(nobody->pw_uid, nobody->pw_gid, shared, [] {
              const int fd = ::open("settings.ini", O_WRONLY | O_APPEND);
              if (fd >= 0) {
                ::close(fd);
                return 0;
              }
              return errno == EACCES ? 1 : 2;
            }),
            1);
  ASSERT_EQ(::stat((shared / "own.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A finished file in a private work folder, moved onto a target in `targetFolder`.
class MoveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(work_.Create("ost-move-")); }

  CString Source(const std::string& content) {
    const std::string path = work_.PathOf("made");
    std::ofstream(path, std::ios::binary) << content;
    return CString(Utf8ToUtf16(path));
  }
  // Checks a move onto an existing target in `folder`: replaced whole, mode kept, nothing
  // else left in the folder; then every failing step leaves the old target alone.
  void CheckMovesInto(const fs::path& folder, const std::string& name = "book.out") {
    SCOPED_TRACE(std::to_string(name.size()) + "-byte name");
    const fs::path target = folder / name;
    std::ofstream(target, std::ios::binary) << "old content";
    ::chmod(target.c_str(), 0604);
    const CString to(Utf8ToUtf16(target.string()));

    for (int nth = 1;; ++nth) {
      const CString from = Source("new content " + std::to_string(nth));
      int rc;
      {
        test::FileFaultAt fault(nth, ENOSPC);
        rc = MoveFileReplacing(from, to);
      }
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << nth;
      if (rc == 0) {
        EXPECT_EQ(Read(target), "new content " + std::to_string(nth));
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0604u);
        EXPECT_FALSE(fs::exists(work_.PathOf("made")));
        break;
      }
      EXPECT_EQ(rc, ENOSPC) << nth;
      EXPECT_EQ(Read(target), "old content") << nth;
      ASSERT_LT(nth, 50) << "the move never succeeds";
    }
  }

  CPrivateFolder work_;
};

// Names up to the file system's longest (255 bytes), some ending in two-byte characters where a
// temporary name would be cut.
std::vector<std::string> LongNames() {
  std::vector<std::string> names;
  for (size_t length : {243u, 250u, 255u}) names.push_back(std::string(length - 4, 'n') + ".xls");
  std::string accented = "x";
  while (accented.size() + 2 <= 255 - 5) accented += "\xC3\xA9";
  names.push_back(accented + ".xlsx");
  return names;
}

TEST_F(AtomicFileTest, TemporaryNamesFitTargetsOfTheLongestNames) {
  for (const std::string& name : LongNames()) {
    SCOPED_TRACE(std::to_string(name.size()) + "-byte name");
    const fs::path target = dir_ / name;
    const CString path(Utf8ToUtf16(target.string()));
    ASSERT_TRUE(WriteFileAtomically(path, "first", 5));
    CAtomicFile file;
    ASSERT_TRUE(file.Begin(path));
    EXPECT_LE(fs::path(Utf16ToUtf8(file.TemporaryPath().view())).filename().string().size(), 255u);
    ASSERT_TRUE(file.Write("second", 6));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(target), "second");
    EXPECT_EQ(FilesInFolder(), 2u) << "the target beside data.bin, no temporary file";
    fs::remove(target);
  }
}

TEST_F(MoveFileTest, RenamesWithinOneFileSystem) {
  CPrivateFolder folder;
  ASSERT_TRUE(folder.Create("ost-target-"));
  CheckMovesInto(folder.Path());
  for (const std::string& name : LongNames()) {
    CPrivateFolder own;
    ASSERT_TRUE(own.Create("ost-target-"));
    CheckMovesInto(own.Path(), name);
  }
}

TEST_F(MoveFileTest, ATargetWithALoneSurrogateIsRefusedAndNothingIsWritten) {
  CPrivateFolder folder;
  ASSERT_TRUE(folder.Create("ost-target-"));
  const CString from = Source("new content");
  const std::u16string base = Utf8ToUtf16(folder.Path()) + u"/book";
  for (const std::u16string& name : {base + char16_t{0xDC00} + u".xls", base + char16_t{0xD800} + u".xlsx"}) {
    EXPECT_EQ(MoveFileReplacing(from, CString(name)), EINVAL);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 0);
    EXPECT_EQ(Read(work_.PathOf("made")), "new content") << "the source stays where it was";
  }
}

TEST_F(MoveFileTest, ASourceThatIsALinkIsRefused) {
  CPrivateFolder folder;
  ASSERT_TRUE(folder.Create("ost-target-"));
  const std::string real = work_.PathOf("made");
  Source("new content");
  const std::string link = work_.PathOf("link");
  fs::create_symlink(real, link);
  EXPECT_EQ(MoveFileReplacing(CString(Utf8ToUtf16(link)), CString(Utf8ToUtf16(folder.PathOf("book.xls")))), ELOOP);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 0);
  EXPECT_EQ(Read(real), "new content");
}

TEST_F(MoveFileTest, CopiesAndRenamesOntoAnotherFileSystem) {
  const std::string pattern = test::MakeFolderOnAnotherFileSystem(work_.Path(), "ost-move-");
  if (pattern.empty()) GTEST_SKIP() << "no second file system to move onto";
  CheckMovesInto(pattern);
  for (const std::string& name : LongNames()) {
    fs::remove_all(pattern);
    ASSERT_TRUE(fs::create_directory(pattern));
    CheckMovesInto(pattern, name);
  }
  fs::remove_all(pattern);
}

TEST(PrivateFolder, IsPrivateNewAndRemovedWithEverythingInIt) {
  std::string path;
  {
    CPrivateFolder a, b;
    ASSERT_TRUE(a.Create("ost-private-"));
    ASSERT_TRUE(b.Create("ost-private-"));
    EXPECT_NE(a.Path(), b.Path());
    struct stat st;
    ASSERT_EQ(::lstat(a.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_TRUE(a.CreateSubfolder("sub"));
    const int fd = a.CreateFile("sub/file");
    ASSERT_GE(fd, 0);
    ::close(fd);
    // An existing name, and a link planted under a name, are never opened.
    EXPECT_LT(a.CreateFile("sub/file"), 0);
    EXPECT_EQ(errno, EEXIST);
    const std::string outside = b.PathOf("outside");
    std::ofstream(outside) << "keep";
    ASSERT_EQ(::symlink(outside.c_str(), a.PathOf("link").c_str()), 0);
    EXPECT_LT(a.CreateFile("link"), 0);
    ASSERT_EQ(::symlink(b.Path().c_str(), a.PathOf("folderlink").c_str()), 0);

    path = a.Path();
    EXPECT_TRUE(a.Remove());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Read(outside), "keep") << "a link is removed, never followed";
    path = b.Path();
  }
  EXPECT_FALSE(fs::exists(path)) << "the destructor removes the folder";
}

TEST(PrivateFolder, AMissingTemporaryFolderIsReported) {
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TMPDIR", "/nonexistent-ost-folder", 1);
  CPrivateFolder f;
  EXPECT_FALSE(f.Create("ost-"));
  EXPECT_EQ(errno, ENOENT);
  if (old)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
}  // namespace ost
