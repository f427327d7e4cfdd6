// The configurators by language and kind, and the hardware configuration tool's server program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/shell/ConfiguratorPrograms.h"
#include "model/document/CommandLines.h"
#include "platform/Locale.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

constexpr LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr LANGID kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
// Taiwan and the PRC share the primary language and differ only in the sublanguage, which lets the
// tests tell a match on the full id from one on the primary language. Taiwan's id is (1 << 10) | 4
// = 1028, the number expected in the table below.
constexpr LANGID kChineseTaiwan = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);
constexpr LANGID kChinesePrc = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
constexpr LANGID kKorean = MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT);

// Gives each test an empty program folder and an empty registry, both temporary.
class Configurators : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(programs_.ok());
    ASSERT_TRUE(registry_.ok());
    SetRegistryRoot(registry_.path());
    SetConfiguratorFolder(Folder());
    savedLocale_ = GetThreadLocale();
  }
  // The locale, the configurator folder and the registry root live outside the fixture, so they
  // would carry over into later tests if they were not set back here.
  void TearDown() override {
    SetThreadLocale(savedLocale_);
    SetConfiguratorFolder(CString());
    SetRegistryRoot("");
  }
  CString Folder() const { return CString(Utf8ToUtf16(programs_.path())); }
  // Creates empty files, which is enough because the search goes by name and file type and never
  // runs them. The return type has to stay void, since ASSERT_NE returns without a value.
  void Put(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      FILE* f = std::fopen((programs_.path() + "/" + name).c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fclose(f);
    }
  }
  // The last argument false asks for the bare program name; with true the answer is the full path,
  // as the KTP test checks.
  CString Find(int kind, LANGID language) { return FindConfigurator(kind, Folder(), language, false); }
  // Writes the tool's install folder under the local machine key of the temporary registry. A
  // second call opens the same key and replaces the value, so a test can register another spelling
  // of the folder.
  void RegisterTool(const std::string& folder) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tarvesko\\QUMBRAX+ STANDARD Hardware Configurator", 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              0);
    const std::vector<uint8_t> bytes = RegStringBytes(Utf8ToUtf16(folder).c_str());
    RegSetValueEx(key, u"Path", 0, REG_SZ, bytes.data(), bytes.size());
    RegCloseKey(key);
  }

  test::TempFolder programs_{"configurators"};
  test::TempFolder registry_{"configurator_registry"};
  LCID savedLocale_ = 0;
};

TEST_F(Configurators, TablesHoldNineRowsInOrder) {
  // The sizes are fatal checks because rows 3 and 8 are indexed below.
  ASSERT_EQ(KtConfigureTable().size(), 9u);
  ASSERT_EQ(KtpConfigTable().size(), 9u);
  EXPECT_EQ(KtConfigureTable()[3].language, 1028);
  EXPECT_EQ(CString(KtConfigureTable()[3].program), CString(u"KtConfigureE.exe"));
  // The ninth row has language 0 and no program name, so the nine rows name at most eight
  // editions.
  EXPECT_EQ(KtpConfigTable()[8].language, 0);
  EXPECT_TRUE(CString(KtpConfigTable()[8].program).IsEmpty());
}

TEST_F(Configurators, KtConfigureByLanguage) {
  struct Case {
    std::initializer_list<const char*> present;
    LANGID language;
    const char16_t* expected;
  };
  const Case cases[] = {
      // The full id first.
      {{"KtConfigureJ.exe", "KtConfigureE.exe"}, kJapanese, u"KtConfigureJ.exe"},
      // Missing edition: the next candidate, English, comes first in the table.
      {{"KtConfigureE.exe"}, kJapanese, u"KtConfigureE.exe"},
      // Row 4 matches Taiwan's full id before the primary language's row 3.
      {{"KtConfigureC.exe", "KtConfigureE.exe"}, kChineseTaiwan, u"KtConfigureE.exe"},
      // The PRC has no row of its own: the primary language finds the Chinese edition.
      {{"KtConfigureC.exe", "KtConfigureE.exe"}, kChinesePrc, u"KtConfigureC.exe"},
      {{"KtConfigureC.exe", "KtConfigureG.exe"}, kGerman, u"KtConfigureG.exe"},
      // Neither English nor the own edition: the candidates go on in table order.
      {{"KtConfigureK.exe", "KtConfigureR.exe"}, kJapanese, u"KtConfigureR.exe"},
      {{}, kJapanese, u""},
  };
  for (const Case& c : cases) {
    // The previous case's files must go, or they would be found for this one. remove_all deletes
    // the folder as well, so it is made again under the same path, the one Folder() returns.
    std::filesystem::remove_all(programs_.path());
    std::filesystem::create_directory(programs_.path());
    Put(c.present);
    EXPECT_EQ(Find(kConfiguratorKt, c.language), CString(c.expected)) << Utf16ToUtf8(c.expected);
  }
}

TEST_F(Configurators, KtpConfigByPrimaryLanguage) {
  Put({"KTPConfigJ.exe", "KTPConfigE.exe", "KTPConfigG.exe"});
  // All three editions are present, so each answer comes from the language's own row and not from
  // a fallback.
  EXPECT_EQ(Find(kConfiguratorKtp, kJapanese), CString(u"KTPConfigJ.exe"));
  EXPECT_EQ(Find(kConfiguratorKtp, kGerman), CString(u"KTPConfigG.exe"));
  // Korean's row names the English edition.
  EXPECT_EQ(Find(kConfiguratorKtp, kKorean), CString(u"KTPConfigE.exe"));
  EXPECT_EQ(Find(kConfiguratorKtp, kChineseTaiwan), CString(u"KTPConfigE.exe"));
  EXPECT_EQ(FindConfigurator(kConfiguratorKtp, Folder(), kJapanese, true), Folder() + u"/KTPConfigJ.exe");
  // An unknown kind finds nothing, although a Japanese edition is in the folder.
  EXPECT_TRUE(Find(5, kJapanese).IsEmpty());
}

TEST_F(Configurators, AFolderOfTheNameIsNoProgram) {
  // A test for mere existence would stop at this folder. The search must pass over it and go on to
  // the English edition.
  std::filesystem::create_directory(programs_.path() + "/KtConfigureJ.exe");
  Put({"KtConfigureE.exe"});
  EXPECT_EQ(Find(kConfiguratorKt, kJapanese), CString(u"KtConfigureE.exe"));
}

TEST_F(Configurators, AnswersForTheThreadLocale) {
  Put({"KtConfigureJ.exe", "KtConfigureE.exe"});
  // The functions below take neither a language nor a folder: they go by the calling thread's
  // locale and the folder set in SetUp.
  ASSERT_TRUE(SetThreadLocale(MAKELCID(kJapanese, SORT_DEFAULT)));
  CString name, path;
  GetConfiguratorProgramName(kConfiguratorKt, name);
  GetFileServerExePath(kConfiguratorKt, path);
  EXPECT_EQ(name, CString(u"KtConfigureJ.exe"));
  EXPECT_EQ(path, Folder() + u"/KtConfigureJ.exe");
  EXPECT_TRUE(IsFileServerAvailable(kConfiguratorKt));
  // The same kind now gives another name, so the answer must be worked out from the locale at each
  // call and not kept from the first one.
  ASSERT_TRUE(SetThreadLocale(MAKELCID(kEnglishUs, SORT_DEFAULT)));
  GetConfiguratorProgramName(kConfiguratorKt, name);
  EXPECT_EQ(name, CString(u"KtConfigureE.exe"));
  // None of the other family.
  GetConfiguratorProgramName(kConfiguratorKtp, name);
  GetFileServerExePath(kConfiguratorKtp, path);
  // Both strings still held a KtConfigure result before these calls, so finding no program has to
  // clear the output and not just leave it alone.
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_FALSE(IsFileServerAvailable(kConfiguratorKtp));
  // Unknown kinds.
  GetConfiguratorProgramName(3, name);
  GetFileServerExePath(-1, path);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_FALSE(IsFileServerAvailable(3));
}

TEST_F(Configurators, ServerProgramOfTheHardwareTool) {
  CString name, path;
  GetConfiguratorProgramName(kConfiguratorServer, name);
  GetFileServerExePath(kConfiguratorServer, path);
  // The server's name is fixed and is given even when the tool isn't registered; only the path
  // depends on the registry.
  EXPECT_EQ(name, CString(u"nktserver.exe"));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_FALSE(IsFileServerAvailable(kConfiguratorServer));

  // Registered, but the program is not there (a folder of its name does not count).
  test::TempFolder tool("hardware_tool");
  // Registered here with a trailing slash and further down without one. Both must give the same
  // path, with a single slash before the program name.
  RegisterTool(tool.path() + "/");
  GetFileServerExePath(kConfiguratorServer, path);
  // The path is built from the registered folder without looking for the program; only
  // IsFileServerAvailable checks that a file is there.
  EXPECT_EQ(path, CString(Utf8ToUtf16(tool.path() + "/nktserver.exe")));
  std::filesystem::create_directory(tool.path() + "/nktserver.exe");
  EXPECT_FALSE(IsFileServerAvailable(kConfiguratorServer));
  // The folder must be removed first, because fopen can't open a directory for writing.
  std::filesystem::remove(tool.path() + "/nktserver.exe");
  FILE* f = std::fopen((tool.path() + "/nktserver.exe").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  RegisterTool(tool.path());
  GetFileServerExePath(kConfiguratorServer, path);
  EXPECT_EQ(path, CString(Utf8ToUtf16(tool.path() + "/nktserver.exe")));
  // An empty file without execute permission is enough to count as available.
  EXPECT_TRUE(IsFileServerAvailable(kConfiguratorServer));
}

}  // namespace
}  // namespace ost
