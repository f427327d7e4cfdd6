#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "foundation/SystemUtil.h"
#include "platform/FileSecurity.h"
#include "platform/TextCodec.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

CString Wide(const fs::path& p) { return CString(Utf8ToUtf16(p.string())); }
std::string Narrow(const CString& s) { return Utf16ToUtf8(s.view()); }

void Touch(const fs::path& p, const std::string& content = "") { std::ofstream(p) << content; }

class SystemUtilFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  fs::path Dir() const { return dir_.path(); }
  test::TempDir dir_;
};

TEST(IsDriveRoot, LettersAndColons) {
  struct Case {
    const char16_t* path;
    bool root;
  } cases[] = {{u"C:", true},    {u"C:\\", true}, {u"d:/", true}, {u"?:", true}, {u"C:\\Data", false},
               {u"C:/x", false}, {u"C", false},   {u"", false},   {u"/", false}, {u"C:\\\\", false}};
  for (const Case& c : cases) EXPECT_EQ(IsDriveRoot(c.path), c.root) << Utf16ToUtf8(c.path);
  EXPECT_FALSE(IsDriveRoot(nullptr));
}

TEST_F(SystemUtilFiles, CreateFolderPath) {
  const fs::path deep = Dir() / "a" / "b" / "c";
  EXPECT_TRUE(CreateFolderPath(Wide(deep)));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(CreateFolderPath(Wide(deep)));                    // exists already
  EXPECT_TRUE(CreateFolderPath(Wide(Dir() / "d" / "e" / "")));  // a trailing separator
  EXPECT_TRUE(fs::is_directory(Dir() / "d" / "e"));
  EXPECT_TRUE(CreateFolderPath(u"/"));

  // A drive root names no folder here: nothing is made for it.
  const fs::path cwd = fs::current_path();
  fs::current_path(Dir());
  EXPECT_FALSE(CreateFolderPath(u"C:\\"));
  EXPECT_FALSE(CreateFolderPath(u"relative/folder"));
  EXPECT_TRUE(fs::is_empty(Dir() / "d" / "e"));
  EXPECT_FALSE(fs::exists(Dir() / "C:\\"));
  EXPECT_FALSE(fs::exists(Dir() / "relative"));
  fs::current_path(cwd);

  // A file in the way is not the folder.
  Touch(Dir() / "file");
  EXPECT_FALSE(CreateFolderPath(Wide(Dir() / "file")));
  EXPECT_FALSE(CreateFolderPath(Wide(Dir() / "file" / "sub")));
  EXPECT_FALSE(CreateFolderPath(nullptr));
  EXPECT_FALSE(CreateFolderPath(u""));
}

TEST_F(SystemUtilFiles, OverLongPathsAreRefusedNotCut) {
  std::string base = Dir().string() + "/";
  const std::string longPath = base + std::string(kMaxFolderPath + 1 - base.size(), 'x');
  ASSERT_EQ(longPath.size(), static_cast<size_t>(kMaxFolderPath + 1));
  EXPECT_FALSE(CreateFolderPath(Wide(longPath)));
  EXPECT_TRUE(fs::is_empty(Dir()));  // not even the cut path was made
  const std::string fitting = longPath.substr(0, kMaxFolderPath);
  EXPECT_TRUE(CreateFolderPath(Wide(fitting)));
  EXPECT_FALSE(DeleteFolderTree(Wide(longPath)));
  EXPECT_TRUE(DeleteFolderTree(Wide(fitting)));
}

TEST_F(SystemUtilFiles, DeleteFolderTree) {
  const fs::path tree = Dir() / "tree";
  fs::create_directories(tree / "sub" / "deeper");
  Touch(tree / "one.txt", "1");
  Touch(tree / "sub" / "deeper" / "two.txt", "2");
  const fs::path outside = Dir() / "outside";
  fs::create_directories(outside);
  Touch(outside / "keep.txt");
  fs::create_directory_symlink(outside, tree / "link");

  EXPECT_TRUE(DeleteFolderTree(Wide(tree)));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));  // the link went, not what it named

  // A link given with a trailing separator is removed, not followed.
  fs::create_directory_symlink(outside, Dir() / "link2");
  EXPECT_TRUE(DeleteFolderTree(Wide(Dir().string() + "/link2/")));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));

  Touch(Dir() / "single");
  EXPECT_TRUE(DeleteFolderTree(Wide(Dir() / "single")));
  EXPECT_FALSE(DeleteFolderTree(Wide(Dir() / "missing")));
  EXPECT_FALSE(DeleteFolderTree(u"/"));
  EXPECT_FALSE(DeleteFolderTree(u"//"));
  EXPECT_FALSE(DeleteFolderTree(u"relative"));
  EXPECT_FALSE(DeleteFolderTree(u""));
  EXPECT_FALSE(DeleteFolderTree(nullptr));
}

TEST_F(SystemUtilFiles, MakeTempFileName) {
  CString name;
  ASSERT_TRUE(MakeTempFileName(Wide(Dir()), u"OSTX", name));
  const fs::path made = Narrow(name);
  EXPECT_EQ(made.parent_path(), Dir());
  EXPECT_TRUE(std::regex_match(made.filename().string(), std::regex("OST[0-9A-F]{1,4}\\.TMP")));
  EXPECT_FALSE(fs::exists(made));  // the name is free; the caller makes the file

  // No folder: the user's temporary folder.
  const char* saved = std::getenv("TMPDIR");
  const std::string savedValue = saved ? saved : "";
  setenv("TMPDIR", Dir().c_str(), 1);
  EXPECT_TRUE(MakeTempFileName(nullptr, u"", name));
  if (saved)
    setenv("TMPDIR", savedValue.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(fs::path(Narrow(name)).parent_path(), Dir());

  EXPECT_FALSE(MakeTempFileName(Wide(Dir() / "missing"), u"a", name));
  EXPECT_FALSE(MakeTempFileName(Wide(Dir()), u"a/b", name));
}

TEST_F(SystemUtilFiles, CreateGuidFolder) {
  CString made;
  ASSERT_TRUE(CreateGuidFolder(Wide(Dir()), made));
  const fs::path p = Narrow(made);
  EXPECT_EQ(p.parent_path(), Dir());
  EXPECT_TRUE(std::regex_match(
      p.filename().string(), std::regex("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}")));
  EXPECT_TRUE(fs::is_directory(p));
  CString other;
  ASSERT_TRUE(CreateGuidFolder(Wide(Dir()), other));
  EXPECT_NE(made, other);

  // Parent, separator and the 38-character name must stay below 256 units.
  const size_t room = (kMaxFolderPath - 1) - 39 - (Dir().string().size() + 1);
  const std::string tooLong = Dir().string() + "/" + std::string(room + 1, 'p');
  CString untouched(u"before");
  EXPECT_FALSE(CreateGuidFolder(Wide(tooLong), untouched));
  EXPECT_EQ(untouched, u"before");
  const std::string longest = Dir().string() + "/" + std::string(room, 'p');
  ASSERT_TRUE(CreateGuidFolder(Wide(longest), made));
  EXPECT_EQ(made.GetLength(), kMaxFolderPath - 1);
}

TEST(GuidText, RegistryFormOfTheBytes) {
  const uint8_t g[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                         0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(GuidToRegistryText(g), u"{12345678-9ABC-DEF0-0123-456789ABCDEF}");
}

TEST(FileNamePart, LastPartOfThePath) {
  CString name;
  EXPECT_EQ(GetFileNamePart(u"/data/run 1/trend.tsd", name), 0);
  EXPECT_EQ(name, u"trend.tsd");
  EXPECT_EQ(GetFileNamePart(u"trend.tsd", name), 0);
  EXPECT_EQ(name, u"trend.tsd");
  EXPECT_EQ(GetFileNamePart(u"/data/", name), 0);
  EXPECT_EQ(name, u"");
  EXPECT_EQ(GetFileNamePart(nullptr, name), EINVAL);
  const std::u16string longName = u"/x/" + std::u16string(kMaxFolderPath, u'n');
  EXPECT_EQ(GetFileNamePart(longName.c_str(), name), ERANGE);
}

TEST_F(SystemUtilFiles, FileSizes) {
  Touch(Dir() / "five", "12345");
  EXPECT_EQ(GetFileSize64(Wide(Dir() / "five")), 5u);
  // A sparse file past 4 GiB keeps its high part.
  const fs::path big = Dir() / "big";
  const int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 0x140000000LL), 0);
  close(fd);
  EXPECT_EQ(GetFileSize64(Wide(big)), 0x140000000ull);
  EXPECT_EQ(GetFileSize64(Wide(Dir())), 0u);
  EXPECT_EQ(GetFileSize64(Wide(Dir() / "missing")), 0u);
}

TEST_F(SystemUtilFiles, IsRegularFileOnlyForFiles) {
  Touch(Dir() / "file");
  EXPECT_TRUE(IsRegularFile(Wide(Dir() / "file")));
  EXPECT_FALSE(IsRegularFile(Wide(Dir())));
  EXPECT_FALSE(IsRegularFile(Wide(Dir() / "missing")));
  EXPECT_FALSE(IsRegularFile(Wide(Dir() / "fi*")));  // no wildcards
  EXPECT_FALSE(IsRegularFile(u""));
}

TEST(JoinPlainFileName, OnlyPlainNamesAreJoined) {
  struct Case {
    const char16_t* folder;
    const char16_t* name;
    const char16_t* joined;  // null: refused
  } cases[] = {
      {u"/data/", u"a.nkt", u"/data/a.nkt"},
      {u"/data", u"a.nkt", u"/data/a.nkt"},
      {u"", u"a.nkt", u"a.nkt"},
      {u"/data/", u"..a", u"/data/..a"},
      {u"/data/", u"", nullptr},
      {u"/data/", u".", nullptr},
      {u"/data/", u"..", nullptr},
      {u"/data/", u"../a", nullptr},
      {u"/data/", u"sub/a", nullptr},
      {u"/data/", u"C:\\a", nullptr},
      {u"/data/", u"/etc/passwd", nullptr},
  };
  for (const Case& c : cases) {
    CString out = u"untouched";
    const bool joined = JoinPlainFileName(c.folder, c.name, &out);
    EXPECT_EQ(joined, c.joined != nullptr) << Narrow(c.name);
    EXPECT_EQ(out, CString(c.joined ? c.joined : u"untouched")) << Narrow(c.name);
  }
  CString out;
  EXPECT_FALSE(JoinPlainFileName(u"/data/", CString(u"a\0b", 3), &out));
}

TEST_F(SystemUtilFiles, FileExistsWithWildcards) {
  fs::create_directories(Dir() / "empty");
  fs::create_directories(Dir() / "data");
  Touch(Dir() / "data" / "Run01.TSD");
  Touch(Dir() / "data" / "notes");
  struct Case {
    const char* pattern;
    bool found;
  } cases[] = {
      {"data/Run01.TSD", true}, {"data/run01.TSD", false}, {"data/*.tsd", true},   {"data/*.TsD", true},
      {"data/run*.tsd", false}, {"data/R?n01.*", true},    {"data/R?n0.*", false}, {"data/*.*", true},
      {"data/no*", true},       {"data/*.csv", false},     {"data/*", true},       {"empty/*", false},
      {"empty/*.*", false},     {"empty", true},           {"missing/*", false},   {"data/missing", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExists(Wide(Dir() / c.pattern)), c.found) << c.pattern;
  EXPECT_FALSE(FileExists(u""));
  EXPECT_FALSE(FileExists(nullptr));
}

TEST_F(SystemUtilFiles, HasFileAccess) {
  const fs::path file = Dir() / "settings";
  Touch(file, "x");
  chmod(file.c_str(), 0600);
  EXPECT_TRUE(HasFileAccess(Wide(file), GENERIC_READ));
  EXPECT_TRUE(HasFileAccess(Wide(file), GENERIC_READ | GENERIC_WRITE));
  EXPECT_TRUE(HasFileAccess(Wide(file), DELETE));
  EXPECT_FALSE(HasFileAccess(Wide(file), GENERIC_EXECUTE));  // no execute bit: refused even to root
  EXPECT_FALSE(HasFileAccess(Wide(file), GENERIC_ALL));
  EXPECT_FALSE(HasFileAccess(Wide(Dir() / "missing"), GENERIC_READ));
  EXPECT_TRUE(HasFileAccess(Wide(Dir()), GENERIC_ALL));
  if (geteuid() == 0) GTEST_SKIP() << "the superuser passes every read and write check";
  chmod(file.c_str(), 0400);
  EXPECT_TRUE(HasFileAccess(Wide(file), GENERIC_READ));
  EXPECT_FALSE(HasFileAccess(Wide(file), GENERIC_WRITE));
  EXPECT_FALSE(HasFileAccess(Wide(file), FILE_APPEND_DATA));
}

TEST(Services, QueriesThroughTheManager) {
  FakeServiceControl scm;
  scm.AddService(u"OstPrintService", ServiceState::Stopped);
  EXPECT_TRUE(IsServiceInstalled(u"OstPrintService", scm));
  EXPECT_TRUE(IsServiceStopped(u"OstPrintService", scm));
  EXPECT_FALSE(IsServiceRunning(u"OstPrintService", scm));
  EXPECT_TRUE(StartServiceByName(u"OstPrintService", scm));
  EXPECT_TRUE(IsServiceRunning(u"OstPrintService", scm));
  EXPECT_FALSE(StartServiceByName(u"OstPrintService", scm));  // running already
  EXPECT_TRUE(StopServiceByName(u"OstPrintService", scm));
  EXPECT_TRUE(IsServiceStopped(u"OstPrintService", scm));
  EXPECT_EQ(scm.OpenHandleCount(), 0);
}

TEST(Services, FailuresLeaveNoHandleOpen) {
  FakeServiceControl scm;
  scm.AddService(u"OstPrintService", ServiceState::StartPending);
  EXPECT_FALSE(IsServiceInstalled(u"NoSuchService", scm));
  EXPECT_FALSE(IsServiceRunning(u"NoSuchService", scm));
  EXPECT_FALSE(IsServiceStopped(u"NoSuchService", scm));
  EXPECT_FALSE(StartServiceByName(u"NoSuchService", scm));
  EXPECT_FALSE(StopServiceByName(u"NoSuchService", scm));
  EXPECT_FALSE(IsServiceRunning(u"OstPrintService", scm));  // pending is neither state
  EXPECT_FALSE(IsServiceStopped(u"OstPrintService", scm));
  scm.SetRequestsAccepted(false);
  EXPECT_FALSE(StopServiceByName(u"OstPrintService", scm));
  EXPECT_FALSE(IsServiceInstalled(nullptr, scm));
  EXPECT_EQ(scm.OpenHandleCount(), 0);
  scm.SetManagerAvailable(false);
  EXPECT_FALSE(IsServiceInstalled(u"OstPrintService", scm));
  EXPECT_EQ(scm.OpenHandleCount(), 0);
}

TEST(Services, NoServiceManagerByDefault) {
  EXPECT_FALSE(IsServiceInstalled(u"OstPrintService"));
  EXPECT_FALSE(StartServiceByName(u"OstPrintService"));
}

TEST(TextFilters, Alphanumerics) {
  EXPECT_TRUE(IsAlphanumericText(u""));
  EXPECT_TRUE(IsAlphanumericText(u"Ab09"));
  EXPECT_FALSE(IsAlphanumericText(u"ab-01"));
  EXPECT_FALSE(IsAlphanumericText(u"caf\u00E9"));  // ASCII letters only
  EXPECT_EQ(KeepAlphanumeric(u"ab-01 c\u00E9_9"), u"ab01c9");
}

std::vector<std::u16string> Split(const char16_t* text, const char16_t* delimiters) {
  std::vector<CString> tokens;
  SplitTrimmedTokens(text, delimiters, tokens);
  std::vector<std::u16string> out;
  for (const CString& t : tokens) out.push_back(t.str());
  return out;
}

TEST(TextFilters, SplitTrimmedTokens) {
  using V = std::vector<std::u16string>;
  EXPECT_EQ(Split(u"a, b ,,c", u","), (V{u"a", u"b", u"c"}));
  EXPECT_EQ(Split(u"a, ,c", u","), (V{u"a"}));  // a blank token ends the split
  EXPECT_EQ(Split(u",,a;b", u",;"), (V{u"a", u"b"}));
  EXPECT_EQ(Split(u"\t x y \u3000,z", u","), (V{u"x y", u"z"}));
  EXPECT_EQ(Split(u"", u","), V{});
  EXPECT_EQ(Split(u" a b ", nullptr), (V{u"a b"}));
  std::vector<CString> kept{CString(u"first")};
  SplitTrimmedTokens(u"x", u",", kept);  // tokens are appended
  EXPECT_EQ(kept.size(), 2u);
}

TEST(SystemFacts, ReverseBytes8) {
  uint8_t v[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ReverseBytes8(v);
  const uint8_t expected[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(v, expected, 8), 0);
}

TEST(SystemFacts, LocalTimeToFileTime) {
  uint64_t ft = 0;
  EXPECT_NE(LocalTimeToFileTime(0, ft), 0);
  EXPECT_EQ(ft, 116444736000000000ull);
  EXPECT_NE(LocalTimeToFileTime(1700000000, ft), 0);
  EXPECT_EQ(ft, 116444736000000000ull + 17000000000000000ull);
  ft = 7;
  EXPECT_EQ(LocalTimeToFileTime(-1, ft), 0);
  EXPECT_EQ(ft, 7u);
  EXPECT_NE(LocalTimeToFileTime(32535215999, ft), 0);
  EXPECT_EQ(LocalTimeToFileTime(32535216000, ft), 0);
}

TEST(SystemFacts, BitnessAndElevation) {
  EXPECT_EQ(IsNative64BitWindows(), test::RunCommand("uname -m").output == "x86_64\n");
  // The superuser always may; polkit answers for others (none on the bus here: not elevated).
  if (geteuid() == 0) {
    EXPECT_TRUE(IsProcessElevated());
  }
  // A check set in its place answers instead, until it is taken away.
  SetProcessElevationCheck(+[] { return geteuid() != 0; });
  EXPECT_EQ(IsProcessElevated(), geteuid() != 0);
  SetProcessElevationCheck(nullptr);
  if (geteuid() == 0) {
    EXPECT_TRUE(IsProcessElevated());
  }
}

TEST(MacAddress, Formatting) {
  EXPECT_EQ(FormatMacAddress({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}), u"00-1A-2B-3C-4D-5E");
  EXPECT_EQ(FormatMacAddress({0xAB, 0xCD}), u"AB-CD-00-00-00-00");
  EXPECT_EQ(FormatMacAddress({1, 2, 3, 4, 5, 6, 7, 8}), u"01-02-03-04-05-06");
}

// The system's own account of the adapters: the first non-loopback name in /sys/class/net.
TEST(MacAddress, AgreesWithTheSystemFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/sys/class/net", ec)) {
    std::ifstream type(e.path() / "type");
    int t = 0;
    type >> t;
    if (t != 772) names.push_back(e.path().filename().string());  // 772: loopback
  }
  if (ec) GTEST_SKIP() << "no /sys/class/net";
  std::sort(names.begin(), names.end());
  const std::string text = Utf16ToUtf8(GetMacAddressText().view());
  if (names.empty()) {
    EXPECT_EQ(text, "");
    return;
  }
  std::string address;
  std::ifstream(fs::path("/sys/class/net") / names.front() / "address") >> address;
  std::string expected;
  for (char c : address) expected += c == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (expected.size() < 17) expected += expected.size() % 3 == 2 ? "-" : "0";
  EXPECT_EQ(text, expected.substr(0, 17));
}

}  // namespace
}  // namespace ost
