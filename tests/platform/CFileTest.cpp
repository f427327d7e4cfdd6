/*
 * Exercises CFile against the real file system, with each test working in a folder of its own that
 * the fixture makes and deletes. Tests put content in place either with CFile or with plain
 * streams, then check the outcome through the other route, so a fault in CFile cannot hide behind
 * itself. Failed opens are judged by the cause and system error left in a CFileException, failed
 * reads and writes by LastError. The sharing tests hold several CFile objects open on one path at
 * once, so the order in which they open and close is part of what is tested.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/CFile.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

class CFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string dir = (fs::temp_directory_path() / "ost-cfile-XXXXXX").string();
    // mkdtemp writes the folder's final name over the six X's in the buffer, so dir_ can be set
    // only after this call. A failure here is fatal and keeps the test body from running.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
  }
  void TearDown() override {
    // The error_code overload does not throw on a file system error, so a failed clean-up cannot
    // fail a test that passed.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The wide path of a file in the test's folder.
  std::u16string Path(const std::u16string& name) const { return Utf8ToUtf16(dir_.string()) + u"/" + name; }
  // Goes through Path and back to UTF-8, so both helpers name the same file. Names with a lone
  // surrogate have no such form and must stay with Path.
  fs::path Native(const std::u16string& name) const { return fs::path(Utf16ToUtf8(Path(name))); }

  void WriteFile(const std::u16string& name, const std::string& bytes) const {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next line of the test runs.
    std::ofstream(Native(name), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so a check against "" would not prove
  // that the file exists.
  std::string ReadFile(const std::u16string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

TEST_F(CFileTest, OpeningAMissingFileFails) {
  CFile f;
  CFileException e;
  EXPECT_FALSE(f.Open(Path(u"missing.bin").c_str(), CFile::modeRead | CFile::shareDenyNone, &e));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(e.m_lOsError, ENOENT);
  EXPECT_FALSE(f.Open(Path(u"missing.bin").c_str(), CFile::modeWrite | CFile::shareExclusive));
  EXPECT_FALSE(fs::exists(Native(u"missing.bin")));  // no modeCreate: nothing is made
  EXPECT_FALSE(f.Open(nullptr, CFile::modeRead, &e));
}

// A lone surrogate has no UTF-8 form: a path with one names no file on this system, rather
// than the file of another path (replaced by U+FFFD both would name "s\uFFFD.nkt").
TEST_F(CFileTest, PathsWithALoneSurrogateAreRefusedNotAliased) {
  // This is the file a replacing conversion would reach: if the surrogate became U+FFFD, the
  // reading Open below would succeed on it.
  WriteFile(u"s\uFFFD.nkt", "the file of another name");
  WriteFile(u"ok.nkt", "fine");
  const std::u16string high = Path(u"s") + char16_t{0xD800} + u".nkt";
  const std::u16string low = Path(u"s") + char16_t{0xDC00} + u".nkt";
  for (const std::u16string& path : {high, low}) {
    CFile f;
    CFileException error;
    EXPECT_FALSE(f.Open(path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_FALSE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_FALSE(CFile::Remove(path.c_str()));
    // The source exists and can be renamed, so the refusal has to come from the target path.
    EXPECT_FALSE(CFile::Rename(Path(u"ok.nkt").c_str(), path.c_str()));
  }
  EXPECT_TRUE(fs::exists(Native(u"s\uFFFD.nkt")));
  EXPECT_TRUE(fs::exists(Native(u"ok.nkt")));
  // Still two entries: none of the refused calls with modeCreate or Rename left a new file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  // A surrogate pair is a character like any other.
  const std::u16string pair = Path(u"s") + u"\U0001F600.nkt";
  CFile f;
  ASSERT_TRUE(f.Open(pair.c_str(), CFile::modeCreate | CFile::modeWrite));
}

TEST_F(CFileTest, WriteThenReadBackWithAShortReadAtTheEnd) {
  const std::u16string path = Path(u"data.bin");
  {
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    EXPECT_EQ(f.GetFilePath(), path.c_str());
    EXPECT_TRUE(f.Write("0123456789", 10));
    // Writing nothing counts as success and leaves the content at ten bytes.
    EXPECT_TRUE(f.Write("", 0));
    EXPECT_TRUE(f.Flush());
    // With FD_CLOEXEC set, a program started through exec does not inherit the descriptor, nor
    // keep the file open through it.
    EXPECT_TRUE((fcntl(f.Handle(), F_GETFD) & FD_CLOEXEC) != 0);
    EXPECT_EQ(fcntl(f.Handle(), F_GETFL) & O_NONBLOCK, 0) << "only the open itself does not wait";
  }
  EXPECT_EQ(ReadFile(u"data.bin"), "0123456789");

  CFile f;
  ASSERT_TRUE(f.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
  char buffer[16] = {};
  EXPECT_EQ(f.Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // Asks for 16 bytes with 10 - 4 = 6 left, so the call gives the 6 it has; the next one gives 0.
  EXPECT_EQ(f.Read(buffer, sizeof buffer), 6u);
  EXPECT_EQ(std::string(buffer, 6), "456789");
  EXPECT_EQ(f.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(f.LastError(), 0) << "the end of the file is not an error";
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  // A read at the end and a read on a closed file both answer 0. Only LastError tells them apart:
  // 0 for the first, nonzero for the second.
  EXPECT_EQ(f.Read(buffer, 4), 0u);
  EXPECT_NE(f.LastError(), 0);
  EXPECT_FALSE(f.Write("x", 1));
}

TEST_F(CFileTest, CreateTruncatesUnlessNoTruncate) {
  WriteFile(u"t.bin", "old content");
  const std::u16string path = Path(u"t.bin");
  {
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(f.GetLength(), 11u);
    EXPECT_EQ(f.LengthAtOpen(), 11u);
    // "old content" is 11 bytes, so the end is offset 11 and the "!" written there makes 12
    // instead of overwriting the start.
    EXPECT_EQ(f.Seek(0, CFile::end), 11);
    EXPECT_TRUE(f.Write("!", 1));
  }
  EXPECT_EQ(ReadFile(u"t.bin"), "old content!");
  {
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(f.LengthAtOpen(), 0u) << "the length after the truncation";
    EXPECT_TRUE(f.Write("new", 3));
  }
  EXPECT_EQ(ReadFile(u"t.bin"), "new");
}

TEST_F(CFileTest, ExclusiveHolderKeepsOthersOutAndItsContent) {
  const std::u16string path = Path(u"locked.bin");
  CFile holder;
  ASSERT_TRUE(holder.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
  ASSERT_TRUE(holder.Write("kept", 4));

  CFile second;
  CFileException e;
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &e));
  EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
  EXPECT_FALSE(second.IsOpen());
  // The refused Open asked for modeCreate without modeNoTruncate. If truncation came before the
  // sharing check, the length here would be 0 and the holder's four bytes lost.
  EXPECT_EQ(holder.GetLength(), 4u) << "a refused Open must not truncate the holder's file";
  // No share flag is the compatibility mode, which MFC opens exclusively.
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));

  // A reader that shares everything opens alongside and sees the data.
  CFile reader;
  ASSERT_TRUE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
  char buffer[8];
  EXPECT_EQ(reader.Read(buffer, sizeof buffer), 4u);
  EXPECT_EQ(std::string(buffer, 4), "kept");

  holder.Close();
  // The reader is still open at this point. Since it denies nothing, it does not stop an exclusive
  // Open once the holder has gone; second is also usable again after its refused attempts.
  EXPECT_TRUE(second.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
}

TEST_F(CFileTest, DenyWriteHoldersShareWithEachOther) {
  WriteFile(u"shared.bin", "abc");
  const std::u16string path = Path(u"shared.bin");
  CFile a, b, c;
  ASSERT_TRUE(a.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
  EXPECT_TRUE(b.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
  CFileException e;
  // Two holders remain, and exclusive access conflicts with both.
  EXPECT_FALSE(c.Open(path.c_str(), CFile::modeWrite | CFile::shareExclusive, &e));
  EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
  // A writer that denies writing cannot join readers that deny it.
  EXPECT_FALSE(c.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite, &e));
  EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
}

// Two updaters of one file (each writing, each denying writes to others) never both hold it;
// readers that allow writing still open beside an updater.
TEST_F(CFileTest, AnUpdaterHoldsTheFileAgainstOtherUpdaters) {
  WriteFile(u"update.bin", "abc");
  const std::u16string path = Path(u"update.bin");
  CFile updater, second, reader, looker;
  ASSERT_TRUE(updater.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
  CFileException e;
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite, &e));
  EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
  EXPECT_FALSE(second.Open(path.c_str(), CFile::modeWrite | CFile::modeNoTruncate | CFile::shareDenyWrite));
  // This reader only reads, but it demands that nobody writes, which the updater already does.
  EXPECT_FALSE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
  EXPECT_TRUE(looker.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
  updater.Close();
  // The looker is still open and does not count against the new updater; closing the first updater
  // was enough.
  EXPECT_TRUE(second.Open(path.c_str(), CFile::modeReadWrite | CFile::shareDenyWrite));
}

TEST_F(CFileTest, WritingAFileOpenedForReadingFails) {
  WriteFile(u"ro.bin", "abc");
  CFile f;
  ASSERT_TRUE(f.Open(Path(u"ro.bin").c_str(), CFile::modeRead | CFile::shareDenyNone));
  EXPECT_FALSE(f.Write("xyz", 3));
  // EBADF is what POSIX write reports for a descriptor that was not opened for writing.
  EXPECT_EQ(f.LastError(), EBADF);
  EXPECT_FALSE(f.SetLength(0));
  f.Close();
  EXPECT_EQ(ReadFile(u"ro.bin"), "abc");
}

TEST_F(CFileTest, SeekLengthAndSetLength) {
  CFile f;
  ASSERT_TRUE(f.Open(Path(u"s.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite));
  ASSERT_TRUE(f.Write("0123456789", 10));
  EXPECT_EQ(f.GetPosition(), 10);
  EXPECT_EQ(f.GetLength(), 10u);
  EXPECT_EQ(f.Seek(2, CFile::begin), 2);
  EXPECT_EQ(f.Seek(3, CFile::current), 5);
  EXPECT_EQ(f.Seek(-1, CFile::end), 9);
  // The seeks run 2, then 2 + 3 = 5, then 10 - 1 = 9. From there -20 would land at -11, before the
  // start, so the answer is -1 and the position stays 9.
  EXPECT_EQ(f.Seek(-20, CFile::current), -1);
  EXPECT_NE(f.LastError(), 0);
  EXPECT_EQ(f.GetPosition(), 9) << "a failed seek leaves the position";
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), 1u);
  EXPECT_EQ(c, '9');

  EXPECT_TRUE(f.SetLength(4));
  EXPECT_EQ(f.GetLength(), 4u);
  // The position is now 10 in a file of 4 bytes; reading again needs the Seek to the start below.
  EXPECT_EQ(f.GetPosition(), 10) << "SetLength does not move the position";
  EXPECT_TRUE(f.SetLength(6));  // grows with zero bytes
  EXPECT_EQ(f.Seek(0, CFile::begin), 0);
  char buffer[8] = {};
  EXPECT_EQ(f.Read(buffer, sizeof buffer), 6u);
  // Bytes 4 and 5 are zero, not the old '4' and '5' that the cut removed. The explicit length 6 is
  // needed because the literal would otherwise end at its first zero.
  EXPECT_EQ(std::string(buffer, 6), std::string("0123\0\0", 6));
  EXPECT_EQ(f.Seek(100, CFile::begin), 100);  // past the end is allowed, as on Windows
  EXPECT_EQ(f.Read(buffer, sizeof buffer), 0u);
}

TEST_F(CFileTest, OnlyRegularFilesOpen) {
  CFile f;
  CFileException e;
  // On POSIX a directory can be opened for reading but not for writing, so the two modes meet the
  // refusal in different ways and must still report the same cause.
  EXPECT_FALSE(f.Open(Utf8ToUtf16(dir_.string()).c_str(), CFile::modeRead | CFile::shareDenyNone, &e));
  EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  EXPECT_FALSE(f.Open(Utf8ToUtf16(dir_.string()).c_str(), CFile::modeWrite | CFile::shareDenyNone, &e));
  EXPECT_EQ(e.m_cause, CFileException::accessDenied);

  // A FIFO must neither hang the open (no writer is there) nor be read as a file.
  ASSERT_EQ(mkfifo(Native(u"fifo").c_str(), 0600), 0);
  // A plain read-only open of a FIFO waits for a writer. That is why the open itself must not
  // wait, while the descriptor of an opened file must have O_NONBLOCK clear, as the write test
  // checks.
  EXPECT_FALSE(f.Open(Path(u"fifo").c_str(), CFile::modeRead | CFile::shareDenyNone, &e));
  EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  EXPECT_FALSE(f.IsOpen());
}

TEST_F(CFileTest, PermissionDeniedIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
  WriteFile(u"secret.bin", "x");
  // Removing a file needs rights on its folder, not on the file, so TearDown can still delete this
  // one.
  fs::permissions(Native(u"secret.bin"), fs::perms::none);
  CFile f;
  CFileException e;
  EXPECT_FALSE(f.Open(Path(u"secret.bin").c_str(), CFile::modeRead | CFile::shareDenyNone, &e));
  EXPECT_EQ(e.m_cause, CFileException::accessDenied);
  EXPECT_EQ(e.m_lOsError, EACCES);
}

TEST_F(CFileTest, WidePathsReachTheFileSystemAsUtf8) {
  // The characters take one, two, three and four bytes in UTF-8, the last one from a surrogate
  // pair.
  const std::u16string name = u"Donn\u00E9es \u6E29\u5EA6 \U0001F600.bin";
  CFile f;
  ASSERT_TRUE(f.Open(Path(name).c_str(), CFile::modeCreate | CFile::modeWrite));
  f.Close();
  // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
  // and the "e" of "es" is one.
  EXPECT_TRUE(fs::exists(dir_ / "Donn\xC3\xA9"
                                "es \xE6\xB8\xA9\xE5\xBA\xA6 \xF0\x9F\x98\x80.bin"));
}

TEST_F(CFileTest, RemoveAndRenameNeverReplace) {
  WriteFile(u"a.bin", "A");
  WriteFile(u"b.bin", "B");
  // POSIX rename silently replaces an existing target, so this refusal needs care beyond a bare
  // call to it.
  EXPECT_FALSE(CFile::Rename(Path(u"a.bin").c_str(), Path(u"b.bin").c_str()));
  EXPECT_EQ(ReadFile(u"b.bin"), "B");
  EXPECT_TRUE(CFile::Rename(Path(u"a.bin").c_str(), Path(u"c.bin").c_str()));
  EXPECT_FALSE(fs::exists(Native(u"a.bin")));
  EXPECT_EQ(ReadFile(u"c.bin"), "A");
  // a.bin became c.bin above, so here the source is missing while the target name is free.
  EXPECT_FALSE(CFile::Rename(Path(u"a.bin").c_str(), Path(u"d.bin").c_str()));

  EXPECT_TRUE(CFile::Remove(Path(u"c.bin").c_str()));
  EXPECT_FALSE(fs::exists(Native(u"c.bin")));
  EXPECT_FALSE(CFile::Remove(Path(u"c.bin").c_str()));
  EXPECT_FALSE(CFile::Remove(Utf8ToUtf16(dir_.string()).c_str()));  // not a directory
  EXPECT_FALSE(CFile::Remove(nullptr));
}

}  // namespace
}  // namespace ost
