/*
 * Checks how Windows-style access rights and security attributes are carried out on POSIX mode
 * bits. The fixture gives each test a fresh folder, makes files in it with exact modes and reads
 * the modes back. Access is checked from a forked child that has become an ordinary user, since
 * mode bits hardly restrain the superuser; the child's exit status carries its count of wrong
 * answers to the parent.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileSecurity.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

class FileSecurity : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ost-sec-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so pattern holds the folder's path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // mkdtemp makes the folder 0700. Others must be able to pass through it to reach the files,
    // yet not write to it, which the DELETE check relies on.
    chmod(dir_.c_str(), 0755);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16((dir_ / name).string())); }
  fs::path File(const std::string& name, mode_t mode) const {
    const fs::path p = dir_ / name;
    std::ofstream(p) << "x";
    // The umask trims the mode of a newly created file; chmod sets it exactly.
    chmod(p.c_str(), mode);
    return p;
  }
  static mode_t ModeOf(const fs::path& p) {
    struct stat st {};
    // lstat reports on a link itself, not on what it names.
    lstat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  fs::path dir_;
};

TEST(FileRights, GenericRightsMapToFileRights) {
  EXPECT_EQ(MapGenericFileRights(GENERIC_READ), FILE_GENERIC_READ);
  // Only the generic bits are translated; specific rights in the same mask pass through unchanged.
  EXPECT_EQ(MapGenericFileRights(GENERIC_WRITE | FILE_READ_DATA), FILE_GENERIC_WRITE | FILE_READ_DATA);
  EXPECT_EQ(MapGenericFileRights(GENERIC_EXECUTE), FILE_GENERIC_EXECUTE);
  EXPECT_EQ(MapGenericFileRights(GENERIC_ALL), FILE_ALL_ACCESS);
  EXPECT_EQ(MapGenericFileRights(DELETE), DELETE);
}

// The checks as another user sees them: a child process gives up the superuser's rights first.
TEST_F(FileSecurity, ChecksFollowTheModeBitsOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to become another user";
  File("shared", 0644);
  File("private", 0600);
  File("open", 0666);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid the process may no longer change it. Status 100
    // cannot be mistaken for a count from the eight checks below.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    int failures = 0;
    // Each wrong answer adds one: '!' marks rights that must be granted, its absence rights that
    // must be refused.
    failures += !CheckFileAccess(Path("shared"), GENERIC_READ);
    failures += CheckFileAccess(Path("shared"), GENERIC_WRITE);
    failures += CheckFileAccess(Path("shared"), FILE_APPEND_DATA);
    failures += CheckFileAccess(Path("shared"), DELETE);  // the folder is not writable for others
    failures += CheckFileAccess(Path("private"), GENERIC_READ);
    failures += !CheckFileAccess(Path("private"), SYNCHRONIZE | FILE_READ_ATTRIBUTES);
    failures += !CheckFileAccess(Path("open"), GENERIC_READ | GENERIC_WRITE);
    failures += CheckFileAccess(Path("open"), WRITE_DAC);  // not the owner
    // _exit ends the child without running the exit handlers or flushing the output buffers it
    // inherited from the test program.
    _exit(failures);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileSecurity, MissingFilesGiveNoAccess) {
  EXPECT_FALSE(CheckFileAccess(Path("missing"), SYNCHRONIZE));
  EXPECT_FALSE(CheckFileAccess(CString(), GENERIC_READ));
}

TEST_F(FileSecurity, ApplySecurityAttributesIgnoresTheUmask) {
  // The first mode is the one expected on files, the second on folders.
  SFilePermissions perms{0666, 0777};
  SECURITY_ATTRIBUTES sa;
  sa.nLength = sizeof sa;
  sa.lpSecurityDescriptor = &perms;
  const mode_t oldMask = umask(022);
  const fs::path file = File("settings", 0600);
  fs::create_directory(dir_ / "folder");
  umask(oldMask);
  EXPECT_TRUE(ApplySecurityAttributes(Path("settings"), &sa));
  EXPECT_TRUE(ApplySecurityAttributes(Path("folder"), &sa));
  EXPECT_EQ(ModeOf(file), 0666u);
  EXPECT_EQ(ModeOf(dir_ / "folder"), 0777u);

  // A symbolic link is refused, and what it names keeps its mode.
  const fs::path target = File("target", 0600);
  fs::create_symlink(target, dir_ / "link");
  EXPECT_FALSE(ApplySecurityAttributes(Path("link"), &sa));
  EXPECT_EQ(ModeOf(target), 0600u);

  EXPECT_TRUE(ApplySecurityAttributes(Path("target"), nullptr));  // nothing asked
  EXPECT_FALSE(ApplySecurityAttributes(Path("missing"), &sa));
}

}  // namespace
}  // namespace ost
