// The file-backed registry: keys, typed values, persistence across processes, atomic writes.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "tests/support/TempFolder.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OST_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// Compilers announce the sanitizer in different ways, through __has_feature or through this macro.
// Where both apply, the second definition is identical and therefore allowed.
#define OST_TEST_ASAN 1
#endif

namespace ost {
namespace {

#ifdef OST_TEST_ASAN
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Fixture that gives each test a temporary folder of its own as the registry root, so hives never
// mix between tests or with the user's real ones.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    SetRegistryRoot(folder_);
  }
  void TearDown() override { SetRegistryRoot(""); }

  // Runs `body` in a child process (a second program using the same hives); its result is the
  // child's exit status.
  template <typename Body>
  int InChild(Body body) {
    // The child leaves through _exit, so it runs no destructors or exit handlers. The temporary
    // folder therefore stays in the parent's hands.
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal becomes 255, which can't be mistaken for the 0 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
  }

  test::TempFolder temp_{"registry"};
  // Initialised from temp_, so it must stay declared after it: members are built in declaration
  // order.
  const std::string folder_ = temp_.path();
};

// Opens or creates the key with full access. The caller owns the handle and must close it. EXPECT
// is used because ASSERT needs a function that returns void.
HKEY Create(HKEY parent, const char16_t* path) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
  return key;
}

TEST_F(RegistryTest, KeysAndValuesAreCaseInsensitiveAndTyped) {
  uint32_t disposition = 0;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Maker\\App", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           &disposition),
            0);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const std::vector<uint8_t> text = RegStringBytes(u"Hello");
  ASSERT_EQ(RegSetValueEx(key, u"Greeting", 0, REG_SZ, text.data(), text.size()), 0);
  // The bytes are little-endian: 11 04 00 00 reads back as 0x0411.
  const uint8_t dword[4] = {0x11, 0x04, 0, 0};
  ASSERT_EQ(RegSetValueEx(key, u"LANGID", 0, REG_DWORD, dword, 4), 0);
  RegCloseKey(key);

  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\maker\\APP", 0, KEY_READ, &again), 0);
  CString s;
  EXPECT_TRUE(RegQueryString(again, u"greeting", s));
  EXPECT_EQ(s, CString(u"Hello"));
  uint32_t v = 0;
  EXPECT_TRUE(RegQueryDword(again, u"langid", v));
  EXPECT_EQ(v, 0x0411u);
  EXPECT_FALSE(RegQueryDword(again, u"Greeting", v));  // wrong type

  uint32_t type = 0, size = 0;
  // A null buffer asks just for type and size, which lets a caller allocate before the real read.
  EXPECT_EQ(RegQueryValueEx(again, u"Greeting", nullptr, &type, nullptr, &size), 0);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 12u);  // five units and the NUL
  uint8_t small[4];
  size = sizeof small;
  // Four bytes cannot hold the twelve of the string. The call fails, yet still reports the size
  // needed.
  EXPECT_EQ(RegQueryValueEx(again, u"Greeting", nullptr, &type, small, &size), 234);  // ERROR_MORE_DATA
  EXPECT_EQ(size, 12u);
  // The bare numbers are Windows error codes: 2 is file not found, 5 access denied and 6 invalid
  // handle.
  EXPECT_EQ(RegQueryValueEx(again, u"Missing", nullptr, &type, nullptr, &size), 2);
  // A key opened for reading cannot be written.
  EXPECT_EQ(RegSetValueEx(again, u"x", 0, REG_DWORD, dword, 4), 5);
  RegCloseKey(again);

  HKEY none = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Other", 0, KEY_READ, &none), 2);
  EXPECT_EQ(none, nullptr);
  // A handle that was never given out must be recognised as such without being dereferenced.
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(uintptr_t{0x1234})), 6);
}

TEST_F(RegistryTest, ChangesReachAnotherProcessAndBack) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Shared");
  const uint8_t one[4] = {1, 0, 0, 0};
  ASSERT_EQ(RegSetValueEx(key, u"A", 0, REG_DWORD, one, 4), 0);
  RegCloseKey(key);

  // The child sees A and adds B; text with characters that need escaping survives the file.
  const std::u16string odd = u"line1\nline2 \"quoted\" back\\slash \xD800 \u00E9\U0001F600";
  // Each step of the child has its own exit code, so a failure in the parent's comparison tells
  // which call went wrong.
  EXPECT_EQ(InChild([&] {
              HKEY k = nullptr;
              if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_ALL_ACCESS, &k)) return 1;
              uint32_t a = 0;
              if (!RegQueryDword(k, u"A", a) || a != 1) return 2;
              const auto bytes = RegStringBytes(odd.c_str());
              if (RegSetValueEx(k, u"B \"name\"", 0, REG_SZ, bytes.data(), bytes.size())) return 3;
              // The leading zero byte would expose any code that treats binary data as a
              // terminated string.
              const uint8_t bin[3] = {0, 0xFF, 0x10};
              if (RegSetValueEx(k, u"Bin", 0, REG_BINARY, bin, 3)) return 4;
              return 0;
            }),
            0);

  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, &k), 0);
  CString b;
  ASSERT_TRUE(RegQueryString(k, u"b \"NAME\"", b));
  // The text includes a lone surrogate, which is not valid UTF-16 and would be lost in a strict
  // conversion to UTF-8, so the comparison is made unit by unit.
  EXPECT_EQ(b.str(), odd);
  uint8_t bin[8];
  uint32_t type = 0, size = sizeof bin;
  ASSERT_EQ(RegQueryValueEx(k, u"Bin", nullptr, &type, bin, &size), 0);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(std::vector<uint8_t>(bin, bin + size), (std::vector<uint8_t>{0, 0xFF, 0x10}));
  RegCloseKey(k);
}

TEST_F(RegistryTest, WritesLeaveOnlyTheHiveFile) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\A");
  const uint8_t v[4] = {7, 0, 0, 0};
  // Several rewrites in a row give leftover temporary files a chance to pile up next to the hive.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(RegSetValueEx(key, u"N", 0, REG_DWORD, v, 4), 0);
  RegCloseKey(key);
  std::vector<std::string> names;
  DIR* d = opendir(folder_.c_str());
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    // Lock files are allowed to remain and are left out. The length test also keeps size() - 5
    // from wrapping around on short names.
    if (n != "." && n != ".." && n.size() > 5 && n.substr(n.size() - 5) != ".lock") names.push_back(n);
  }
  closedir(d);
  EXPECT_EQ(names, std::vector<std::string>{"HKCU.reg"});
}

TEST_F(RegistryTest, AWriteThatCannotBeStoredIsNotKept) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Locked");
  const uint8_t v[4] = {1, 0, 0, 0};
  ASSERT_EQ(RegSetValueEx(key, u"Kept", 0, REG_DWORD, v, 4), 0);
  // The hive's folder becomes a plain file: nothing can be written there, by anyone.
  ASSERT_EQ(std::rename(folder_.c_str(), (folder_ + ".moved").c_str()), 0);
  std::ofstream(folder_) << "not a folder";
  // The change must be undone in memory as well as reported. Otherwise this process would go on
  // reading a value that no other program will ever see.
  EXPECT_NE(RegSetValueEx(key, u"Lost", 0, REG_DWORD, v, 4), 0);
  uint32_t value = 0;
  EXPECT_TRUE(RegQueryDword(key, u"Kept", value));
  EXPECT_FALSE(RegQueryDword(key, u"Lost", value));
  RegCloseKey(key);
  // The plain file has to go first, since a folder cannot be renamed over it. This puts the folder
  // back at the path the fixture knows.
  std::remove(folder_.c_str());
  ASSERT_EQ(std::rename((folder_ + ".moved").c_str(), folder_.c_str()), 0);
}

// The hive file's identity: a rewrite renames a new file over it.
ino_t HiveInode(const std::string& folder) {
  // Answers 0 when the hive file does not exist. Two equal answers mean that no new file was
  // renamed over the old one in between.
  struct stat st {};
  return stat((folder + "/HKCU.reg").c_str(), &st) == 0 ? st.st_ino : 0;
}

// Opens a fresh key for each lookup, so the answer does not hang on a handle the test already
// holds. False covers a missing key as well as a missing or wrongly typed value.
bool Dword(const char16_t* path, const char16_t* name, uint32_t* value) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != 0) return false;
  const bool found = RegQueryDword(key, name, *value);
  RegCloseKey(key);
  return found;
}

TEST_F(RegistryTest, ABatchWritesItsChangesInOneRewriteAndReadsThemMeanwhile) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Start");
  const uint8_t one[4] = {1, 0, 0, 0};
  ASSERT_EQ(RegSetValueEx(key, u"Old", 0, REG_DWORD, one, 4), 0);
  // The hive must already be on disk at this point, because the inode is the yardstick for every
  // check in the batch below.
  const ino_t before = HiveInode(folder_);
  {
    CRegistryWriteBatch batch;
    HKEY sub = Create(key, u"Deeper\\Still");
    for (uint8_t i = 0; i < 20; ++i) {
      const uint8_t v[4] = {i, 0, 0, 0};
      ASSERT_EQ(RegSetValueEx(sub, u"N", 0, REG_DWORD, v, 4), 0);
    }
    // The first deletion is only held in the batch, but the second must already find the value
    // gone and answer 2.
    EXPECT_EQ(RegDeleteValue(key, u"Old"), 0);
    EXPECT_EQ(RegDeleteValue(key, u"Old"), 2) << "the calls answer from the held changes";
    uint32_t n = 0;
    EXPECT_TRUE(Dword(u"Software\\Start\\Deeper\\Still", u"N", &n));
    // The loop wrote 0 to 19 under one name, so the last write wins.
    EXPECT_EQ(n, 19u);
    EXPECT_EQ(HiveInode(folder_), before) << "nothing written within the batch";
    {
      CRegistryWriteBatch inner;  // a command within the start
      ASSERT_EQ(RegSetValueEx(sub, u"Inner", 0, REG_DWORD, one, 4), 0);
    }
    EXPECT_EQ(HiveInode(folder_), before) << "an inner batch leaves the writing to the outermost";
    RegCloseKey(sub);
    EXPECT_TRUE(batch.Commit());
    const ino_t after = HiveInode(folder_);
    EXPECT_NE(after, before);
    // Nothing is pending after the first commit, so the inode must not change again.
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(HiveInode(folder_), after) << "a second commit writes nothing";
  }
  RegCloseKey(key);
  // Another process reads the batch's result from the file.
  EXPECT_EQ(InChild([] {
              uint32_t n = 0, inner = 0, old = 0;
              if (!Dword(u"Software\\Start\\Deeper\\Still", u"N", &n) || n != 19) return 1;
              if (!Dword(u"Software\\Start\\Deeper\\Still", u"Inner", &inner) || inner != 1) return 2;
              return Dword(u"Software\\Start", u"Old", &old) ? 3 : 0;
            }),
            0);
}

TEST_F(RegistryTest, ABatchKeepsWhatAnotherProcessWroteMeanwhileAndACrashLosesOnlyTheBatch) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Both");
  const uint8_t one[4] = {1, 0, 0, 0}, two[4] = {2, 0, 0, 0};
  ASSERT_EQ(RegSetValueEx(key, u"Kept", 0, REG_DWORD, one, 4), 0);
  // A second program, started before the batch, writes while it is held back.
  int go[2];
  // The pipe holds the second program back until the parent has opened its batch and made a
  // change.
  ASSERT_EQ(pipe(go), 0);
  // Forking before the batch starts means the child has no copy of the batch or its held changes,
  // as a separate program would not.
  const pid_t other = fork();
  if (other == 0) {
    char c = 0;
    if (read(go[0], &c, 1) != 1) _exit(1);
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Both", 0, KEY_ALL_ACCESS, &k)) _exit(2);
    _exit(RegSetValueEx(k, u"Theirs", 0, REG_DWORD, two, 4) ? 3 : 0);
  }
  {
    CRegistryWriteBatch batch;
    ASSERT_EQ(RegSetValueEx(key, u"Ours", 0, REG_DWORD, one, 4), 0);
    ASSERT_EQ(write(go[1], "x", 1), 1);
    int status = 0;
    // Waiting for the child's end guarantees that its write has reached the hive before the parent
    // reads it.
    waitpid(other, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    uint32_t v = 0;
    EXPECT_TRUE(Dword(u"Software\\Both", u"Theirs", &v)) << "the other program's value is read meanwhile";
    EXPECT_TRUE(Dword(u"Software\\Both", u"Ours", &v)) << "and the held one stays";
    // A change made after the foreign write must join the batch too. There is no explicit commit
    // here, so leaving the scope has to store the held changes.
    ASSERT_EQ(RegSetValueEx(key, u"Later", 0, REG_DWORD, two, 4), 0);
  }
  close(go[0]);
  close(go[1]);
  EXPECT_EQ(InChild([] {
              uint32_t v = 0;
              for (const char16_t* name : {u"Kept", u"Theirs", u"Ours", u"Later"})
                if (!Dword(u"Software\\Both", name, &v)) return 1;
              return 0;
            }),
            0);

  // A program that dies within its batch leaves the hive as it was; one that commits, its
  // changes.
  for (bool commits : {false, true}) {
    EXPECT_EQ(InChild([commits, two] {
                CRegistryWriteBatch batch;
                HKEY k = nullptr;
                if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Both", 0, KEY_ALL_ACCESS, &k)) return 1;
                if (RegSetValueEx(k, u"Kept", 0, REG_DWORD, two, 4) || RegDeleteValue(k, u"Ours")) return 2;
                if (commits && !batch.Commit()) return 3;
                // _exit skips the batch's destructor, so nothing is stored at the end of the scope
                // and just an explicit commit can have had an effect.
                _exit(0);  // no orderly end
              }),
              0);
    uint32_t kept = 0, ours = 0;
    EXPECT_TRUE(Dword(u"Software\\Both", u"Kept", &kept));
    EXPECT_EQ(kept, commits ? 2u : 1u);
    // Ours is found after the round without a commit and is gone after the one with it.
    EXPECT_EQ(Dword(u"Software\\Both", u"Ours", &ours), !commits);
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, ABatchThatCannotBeWrittenIsNotKept) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Locked");
  const uint8_t v[4] = {1, 0, 0, 0};
  ASSERT_EQ(RegSetValueEx(key, u"Kept", 0, REG_DWORD, v, 4), 0);
  {
    CRegistryWriteBatch batch;
    ASSERT_EQ(RegSetValueEx(key, u"Lost", 0, REG_DWORD, v, 4), 0);
    // The folder is taken away after the change was accepted into the batch, so the failure can
    // first show at the commit.
    ASSERT_EQ(std::rename(folder_.c_str(), (folder_ + ".moved").c_str()), 0);
    std::ofstream(folder_) << "not a folder";
    EXPECT_FALSE(batch.Commit());
  }
  uint32_t value = 0;
  EXPECT_TRUE(RegQueryDword(key, u"Kept", value));
  // A failed commit drops the held change, while the value stored earlier can still be read.
  EXPECT_FALSE(RegQueryDword(key, u"Lost", value));
  RegCloseKey(key);
  std::remove(folder_.c_str());
  ASSERT_EQ(std::rename((folder_ + ".moved").c_str(), folder_.c_str()), 0);
}

TEST_F(RegistryTest, DamagedLinesOfAHiveFileAreSkipped) {
  // The file gets a single backslash before "Maker", which is no known escape. The value beneath
  // that header must go with its key instead of landing under another one.
  std::ofstream(folder_ + "/HKLM.reg") << "[\"SOFTWARE\\Maker\"]\n"  // a bad escape: key dropped
                                       << "\"Lost\"=dword:00000001\n"
                                       << "[\"SOFTWARE\\\\Maker\\\\Tool\"]\n"
                                       << "\"Path\"=sz:\"/opt/tool\"\n"
                                       << "\"Broken\"=dword:xyz\n"
                                       << "\"Half\"=sz:\"no end\n"
                                       << "garbage without meaning\n"
                                       << "\"Size\"=dword:00000010\n";
  HKEY key = nullptr;
  // The 32-bit view flag is accepted and leads to the same key as the file's plain path.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Maker\\Tool", 0, KEY_READ | KEY_WOW64_32KEY, &key), 0);
  CString path;
  EXPECT_TRUE(RegQueryString(key, u"Path", path));
  EXPECT_EQ(path, CString(u"/opt/tool"));
  uint32_t size = 0;
  EXPECT_TRUE(RegQueryDword(key, u"Size", size));
  // The digits in the file are hexadecimal, so 00000010 is 16. It also shows that reading went on
  // after the three bad lines above it.
  EXPECT_EQ(size, 16u);
  EXPECT_FALSE(RegQueryDword(key, u"Broken", size));
  EXPECT_FALSE(RegQueryString(key, u"Half", path));
  RegCloseKey(key);
}

// A hive with a key nested far deeper than any registry holds: the keys up to 512 levels are
// read, deeper ones are refused, and the rest of the hive is kept; reading, writing back and
// ending the program stay within their stack (each in a program of its own, whose end is part
// of the test, with little memory to use).
TEST_F(RegistryTest, KeysBeyond512LevelsAreRefusedAndTheRestKept) {
  // Builds the path in the file's spelling, with doubled backslashes: deepKey(3) gives
  // SOFTWARE\\k\\k. The count includes SOFTWARE itself.
  auto deepKey = [](size_t levels) {
    std::string path = "SOFTWARE";
    for (size_t i = 1; i < levels; ++i) path += "\\\\k";
    return path;
  };
  // The two refused keys come before the accepted one, so the reader must carry on after each
  // refusal. The 512-level key shares its path with both, which shows that refusing them does not
  // spoil the levels they have in common.
  std::ofstream(folder_ + "/HKLM.reg") << "[\"SOFTWARE\\\\Maker\"]\n"
                                       << "\"Kept\"=dword:00000007\n"
                                       << "[\"" << deepKey(60000) << "\"]\n"
                                       << "\"Deep\"=dword:00000001\n"
                                       << "[\"" << deepKey(513) << "\"]\n"
                                       << "\"Deep\"=dword:00000002\n"
                                       << "[\"" << deepKey(512) << "\"]\n"
                                       << "\"Deepest\"=dword:00000003\n";
  // The same 512-level path as the calls take it, with single backslashes: SOFTWARE and 511 times
  // k.
  std::u16string path512 = u"SOFTWARE";
  for (int i = 1; i < 512; ++i) path512 += u"\\k";
  // Answers 0 on success, or a number from 1 to 3 for the check that failed: the shallow key, the
  // deepest allowed key, or the key one level too deep.
  const auto readAll = [&] {
    HKEY key = nullptr;
    uint32_t v = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Maker", 0, KEY_READ, &key) != 0 ||
        !RegQueryDword(key, u"Kept", v) || v != 7)
      return 1;
    RegCloseKey(key);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path512.c_str(), 0, KEY_READ, &key) != 0 ||
        !RegQueryDword(key, u"Deepest", v) || v != 3)
      return 2;
    RegCloseKey(key);
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, (path512 + u"\\k").c_str(), 0, KEY_READ, &key) == 0) return 3;
    return 0;
  };
  // A program of its own that ends as programs end (its objects destroyed), with 1 GiB of memory
  // (unbounded under the address sanitizer, which reserves far more address space at start).
  const auto program = [](auto body) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (!kAddressSanitizer) {
        const rlimit memory{1u << 30, 1u << 30};
        setrlimit(RLIMIT_AS, &memory);
      }
      // std::exit, unlike _exit, destroys static objects. Tearing down the deep key tree is
      // thereby part of what is tested, and a stack overflow there would come back as 255.
      std::exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
  };
  EXPECT_EQ(program(readAll), 0);  // read only, then the end of the program
  // Setting one value makes the whole hive be written back, the 512-level key included, so writing
  // faces the same depth as reading.
  EXPECT_EQ(program([&] {
              const int r = readAll();
              if (r != 0) return r;
              HKEY key = nullptr;
              if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Maker", 0, KEY_ALL_ACCESS, &key) != 0) return 4;
              const uint8_t one[4] = {1, 0, 0, 0};
              if (RegSetValueEx(key, u"Written", 0, REG_DWORD, one, 4) != 0) return 5;
              RegCloseKey(key);
              return 0;
            }),
            0);
  // What was written back holds the keys that were read, and no deeper one.
  EXPECT_EQ(readAll(), 0);
  HKEY key = nullptr;
  uint32_t v = 0;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Maker", 0, KEY_READ, &key), 0);
  EXPECT_TRUE(RegQueryDword(key, u"Written", v));
  RegCloseKey(key);
  // A key deeper than the registry holds cannot be made either.
  EXPECT_NE(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (path512 + u"\\k").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            0);
  // The limit is inclusive: exactly 512 levels can be opened through the creating call, while one
  // more was just refused.
  HKEY made = Create(HKEY_LOCAL_MACHINE, path512.c_str());
  RegCloseKey(made);
}

TEST_F(RegistryTest, EnumerationAndDeletion) {
  HKEY root = Create(HKEY_CURRENT_USER, u"Software\\Tree");
  RegCloseKey(Create(root, u"beta"));
  // Creates Alpha and its child in one call. It comes after beta, yet enumeration must list Alpha
  // first, so the order is by name and not by creation.
  RegCloseKey(Create(root, u"Alpha\\Child"));
  char16_t name[16];
  uint32_t length = 16;
  ASSERT_EQ(RegEnumKeyEx(root, 0, name, &length), 0);
  EXPECT_EQ(std::u16string(name), u"Alpha");
  // The length goes in as the buffer's capacity and comes out as the name's length, so it is reset
  // before each call.
  length = 16;
  ASSERT_EQ(RegEnumKeyEx(root, 1, name, &length), 0);
  EXPECT_EQ(std::u16string(name), u"beta");
  length = 16;
  EXPECT_EQ(RegEnumKeyEx(root, 2, name, &length), 259);  // ERROR_NO_MORE_ITEMS
  EXPECT_EQ(RegDeleteKey(root, u"Alpha"), 5);            // has a sub-key
  // Unlike RegDeleteKey, which refused with 5, this removes the key together with its sub-keys,
  // and the name's case does not matter.
  EXPECT_EQ(RegDeleteTree(root, u"ALPHA"), 0);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(root, u"Alpha", 0, KEY_READ, &gone), 2);
  EXPECT_EQ(RegDeleteKey(root, u"beta"), 0);
  length = 16;
  // With both sub-keys gone, even index 0 has no item to give.
  EXPECT_EQ(RegEnumKeyEx(root, 0, name, &length), 259);
  RegCloseKey(root);
}

TEST(RegistryPlaces, RootVariableMovesTheHives) {
  SetRegistryRoot("");
  const char* old = std::getenv("OSTREVAN_ROOT");
  // The value is copied because the pointer from getenv may become invalid once setenv changes the
  // variable.
  const std::string saved = old ? old : "";
  setenv("OSTREVAN_ROOT", "/portable/root", 1);
  EXPECT_EQ(RegistryHiveFile(HKEY_CURRENT_USER), "/portable/root/profile/Tarvesko/Registry/HKCU.reg");
  EXPECT_EQ(RegistryHiveFile(HKEY_LOCAL_MACHINE), "/portable/root/common/Tarvesko/Registry/HKLM.reg");
  // The environment variable is still set here, so this shows that a root set from code takes
  // precedence over it.
  SetSpecialFolderRoot("/from/code");
  EXPECT_EQ(GetUserMakerFolder(), "/from/code/profile/Tarvesko");
  SetSpecialFolderRoot("");
  // The environment belongs to the whole process, so the variable goes back to its old value, or
  // to being unset, for the tests that follow.
  if (old)
    setenv("OSTREVAN_ROOT", saved.c_str(), 1);
  else
    unsetenv("OSTREVAN_ROOT");
}

TEST_F(RegistryTest, ProfileCallsUseTheApplicationKey) {
  {
    CWinAppProfile app(u"Viewer");
    EXPECT_EQ(AfxGetAppProfile(), &app);
    // Without a registry key the profile has no place to store anything: reads give the default
    // and writes report failure.
    EXPECT_EQ(app.GetProfileInt(u"Section", u"Number", 42), 42u);  // no registry key yet
    EXPECT_FALSE(app.WriteProfileInt(u"Section", u"Number", 1));
    app.SetRegistryKey(u"MAKER");
    app.SetProfileName(u"Family\\Product");  // a profile name may span two levels
    // Stored as an unsigned 32-bit number, so -5 is kept as 0xFFFFFFFB and comes back through the
    // cast below.
    EXPECT_TRUE(app.WriteProfileInt(u"Section", u"Number", -5));
    EXPECT_TRUE(app.WriteProfileString(u"Section", u"Text", u"abc"));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(u"Section", u"Number", 0)), -5);
    EXPECT_EQ(app.GetProfileString(u"Section", u"Text"), CString(u"abc"));
    EXPECT_EQ(app.GetProfileInt(u"Section", u"Text", 9), 9u);  // not a REG_DWORD
    // A null text deletes the value, which is why the next read falls back to its default.
    EXPECT_TRUE(app.WriteProfileString(u"Section", u"Text", nullptr));
    EXPECT_EQ(app.GetProfileString(u"Section", u"Text", u"gone"), CString(u"gone"));
    const uint8_t blob[3] = {1, 2, 3};
    EXPECT_TRUE(app.WriteProfileBinary(u"Section", u"Blob", blob, 3));
    std::vector<uint8_t> back;
    EXPECT_TRUE(app.GetProfileBinary(u"Section", u"Blob", back));
    EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3}));

    HKEY key = nullptr;
    // Confirms where the values really went: the maker key, the two levels of the profile name,
    // then the section.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\MAKER\\Family\\Product\\Section", 0, KEY_READ, &key), 0);
    RegCloseKey(key);
    EXPECT_TRUE(app.WriteProfileString(u"Section", nullptr, nullptr));  // deletes the section
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\MAKER\\Family\\Product\\Section", 0, KEY_READ, &key), 2);
    {
      // The newest profile object becomes the current one, and its destruction brings the previous
      // one back. Profiles must therefore end in the reverse order of their creation, as nested
      // scopes ensure.
      CWinAppProfile inner(u"Other");
      EXPECT_EQ(AfxGetAppProfile(), &inner);
    }
    EXPECT_EQ(AfxGetAppProfile(), &app);
  }
  EXPECT_EQ(AfxGetAppProfile(), nullptr);
}

}  // namespace
}  // namespace ost
