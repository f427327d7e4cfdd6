// The language strings: the language file in each encoding, fall-back to the built-in table,
// switching, the profile value "LANGID", menu keys and the symbol maps.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "foundation/lang/LanguageManager.h"
#include "platform/Locale.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "resources/ResourceIds.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

// Columns: symbol, menu key, kind, built-in (English), Japanese, German.
const char16_t kLanguageFile[] =
    u"\t\t\tEnglish [en-US]\tJapanese [ja-JP]\tDeutsch [de-DE]\n"
    u"\t\t\tEnglish\t\u65E5\u672C\u8A9E\t\n"
    u"\t\t\t\tMS UI Gothic\tA face name longer than thirty-one characters\n"
    u"\t\t\t\t12\t15\n"
    u"\t\t\t0\t128\t0\n"
    u"IDS_UNKNOWN\t\tstring (x-stringtable)\tUnknown\t\u4E0D\u660E\tUnbekannt\n"
    u"IDS_NONE\t\tstring (x-stringtable)\tNone\t\u306A\u3057\n"
    u"IDS_DATA_COUNT\t\tstring (x-stringtable)\tData Count\tA\\\\nB\\qC\\tD\tDaten\n"
    u"IDS_NOT_A_SYMBOL\t\tstring (x-stringtable)\tx\ty\tz\n"
    u"ID_FILE_OPEN\t\tstring (x-stringtable)\tOpen a file\\nOpen\t\u958B\u304F %d\t\xD6"
    u"ffnen\n"
    u"\tIDR_MAINFRAME#ID_FILE_OPEN\tcaption (menuitem)\t&Open...\t\u958B\u304F(&O)...\t&\xD6"
    u"ffnen...\n"
    u"\tIDR_MAINFRAME#ID_FILE_OPEN\tcaption (menuitem)\tsecond\tsecond\tsecond\n"
    u"\tIDR_MAINFRAME#ID_FILE_OPEN\tshortcut (menuitem)\tCtrl+O\tCtrl+O\tStrg+O\n"
    u"\tIDR_MAINFRAME#ID_APP_EXIT\tcaption (menuitem)\tE&xit\t\t\n"
    u"\tIDR_MAINFRAME#POPUP_FILE\tcaption (popupmenu)\t&File\t\u30D5\u30A1\u30A4\u30EB(&F)\t&Datei\n"
    u"\tNO_MENU#ID_FILE_OPEN\tcaption (menuitem)\tlost\tlost\tlost\n"
    u"RawKey\t\tsome other kind\traw en\traw ja\traw de\n"
    u"IDS_LANGUAGE_FILE_FAILED\t\tstring (x-stringtable)\tFailed %s\t%d %s\tNicht %s\n";

// A form other than the four tested names would come out as UTF-16LE with CR LF, because only
// "utf8", "utf8bom" and "utf16be" are compared by name.
std::vector<uint8_t> Encode(const std::u16string& text, const std::string& how) {
  std::u16string t = text;
  if (how != "utf8") {  // the other forms use CR LF
    std::u16string crlf;
    for (char16_t c : t) {
      if (c == u'\n') crlf += u'\r';
      crlf += c;
    }
    t = crlf;
  }
  std::vector<uint8_t> out;
  if (how == "utf8" || how == "utf8bom") {
    // The mark is placed first because the text is appended behind it. Plain "utf8" starts
    // directly with the first tab of the header row.
    if (how == "utf8bom") out = {0xEF, 0xBB, 0xBF};
    const std::string u8 = Utf16ToUtf8(t);
    out.insert(out.end(), u8.begin(), u8.end());
    return out;
  }
  const bool big = how == "utf16be";
  out = big ? std::vector<uint8_t>{0xFE, 0xFF} : std::vector<uint8_t>{0xFF, 0xFE};
  // Each code unit becomes two bytes in the order the mark announces: U+65E5 gives 65 E5 after FE
  // FF and E5 65 after FF FE.
  for (char16_t c : t) {
    out.push_back(big ? c >> 8 : c & 0xFF);
    out.push_back(big ? c & 0xFF : c >> 8);
  }
  return out;
}

// The language manager, the registry root, the system default language and the thread's locale
// outlive a single test. SetUp therefore puts each into a known state and TearDown puts it back,
// so that tests can run in any order. A test sets the profile value first and then calls Start,
// since the language is chosen during Initialize.
class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    SetRegistryRoot(folder_ + "/registry");
    savedSystem_ = GetSystemDefaultLangID();
    // A fixed default makes English the expected language wherever no profile value is set,
    // whatever the machine's own setting is.
    SetSystemDefaultLangID(0x0409);
    app_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    app_->SetRegistryKey(u"TARVESKO");
    app_->SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
    path_ = folder_ + "/Ostrevan.txt";
    WriteLanguageFile("utf8");
    // Drops a manager left by earlier code, so that the next GetInstance begins without a loaded
    // file or a current language.
    CMLLanguageManager::DeleteInstance();
  }
  void TearDown() override {
    CMLLanguageManager::DeleteInstance();
    app_.reset();
    SetRegistryRoot("");
    SetSystemDefaultLangID(savedSystem_);
    // Starting and switching set the thread's locale and UI language, so both are reset here for
    // the tests that follow on the same thread.
    SetThreadLocale(LOCALE_USER_DEFAULT);
    SetThreadUILanguage(0);
  }

  void WriteLanguageFile(const std::string& how, const std::u16string& text = kLanguageFile) {
    const auto bytes = Encode(text, how);
    // The stream is a temporary: it replaces the old content when opened and closes at the end of
    // the statement, so the file is complete before a test loads it.
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  CString Path() const { return CString(Utf8ToUtf16(path_)); }

  void SetProfileLangId(uint32_t id) {
    HKEY key = app_->GetAppRegistryKey();
    // The DWORD is stored low byte first and only the low 16 bits of the id are kept: 0x0411
    // becomes 11 04 00 00.
    const uint8_t bytes[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0};
    RegSetValueEx(key, u"LANGID", 0, REG_DWORD, bytes, 4);
    RegCloseKey(key);
  }
  uint32_t ProfileLangId() {
    HKEY key = app_->GetAppRegistryKey();
    uint32_t v = 0;
    RegQueryDword(key, u"LANGID", v);
    RegCloseKey(key);
    return v;
  }
  bool Start() {
    // The path has to be set before Initialize, which reads the file and whose result the tests
    // check.
    SetLanguageFilePath(Path());
    return CMLLanguageManager::GetInstance()->Initialize();
  }
  static CString Text(unsigned id) { return LoadLangString(id); }
  static CString Menu(const char16_t* key) {
    // The text is preset so that a key without an entry, which leaves the string alone, can be
    // told from an entry whose text is blank.
    CString s = u"(none)";
    CMLLanguageManager::GetInstance()->GetMenuText(key, &s);
    return s;
  }

  // Must stay declared before folder_, which is initialised from it. As members are destroyed in
  // reverse order, the folder also outlives app_.
  test::TempFolder temp_{"language"};
  const std::string folder_ = temp_.path();
  std::string path_;
  LANGID savedSystem_ = 0;
  std::unique_ptr<CWinAppProfile> app_;
};

// A menu key is the menu's id and the item's id in decimal, joined by "#". The item's 57601 is
// 0xE101.
constexpr char16_t kOpenKey[] = u"126#57601";  // IDR_MAINFRAME # ID_FILE_OPEN

TEST_F(LanguageTest, EveryEncodingOfTheFileGivesTheSameTexts) {
  for (const std::string how : {"utf8", "utf8bom", "utf16le", "utf16be"}) {
    SCOPED_TRACE(how);
    // Without a new manager, the later rounds could pass on the texts loaded in the first one.
    CMLLanguageManager::DeleteInstance();
    WriteLanguageFile(how);
    SetProfileLangId(0x0411);
    ASSERT_TRUE(Start());
    auto* m = CMLLanguageManager::GetInstance();
    EXPECT_EQ(m->GetLanguageCount(), 3);
    EXPECT_EQ(m->GetCurrentLangId(), 0x0411);
    EXPECT_EQ(Text(IDS_UNKNOWN), CString(u"\u4E0D\u660E"));
    // The cell holds A\\nB\qC\tD. A doubled backslash is no escape of its own: the first one stays
    // and the second forms a line feed with the n. The unknown \q is kept as written, and \t
    // becomes a tab.
    EXPECT_EQ(Text(IDS_DATA_COUNT), CString(u"A\\\nB\\qC\tD"));  // escapes
    // The caption and the shortcut come from two rows with the same key and are joined by a tab.
    EXPECT_EQ(Menu(kOpenKey), CString(u"\u958B\u304F(&O)...\tCtrl+O"));
    // POPUP_FILE has no numeric id, so the caption of the built-in column takes its place in the
    // key. It is "&File" even while Japanese is the current language.
    EXPECT_EQ(Menu(u"126#&File"), CString(u"\u30D5\u30A1\u30A4\u30EB(&F)"));
    EXPECT_EQ(Menu(u"126#57665"), CString(u" "));  // an empty caption without a shortcut
    // A row of an unrecognised kind is kept under the text of its first column, unchanged.
    EXPECT_EQ(Menu(u"RawKey"), CString(u"raw ja"));
    EXPECT_EQ(GetThreadUILanguage(), 0x0411);
    EXPECT_EQ(LANGIDFROMLCID(GetThreadLocale()), 0x0411);
    LOGFONTW font;
    ASSERT_TRUE(GetCurrentLanguageFont(&font));
    EXPECT_EQ(std::u16string(font.lfFaceName), u"MS UI Gothic");
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_EQ(font.lfCharSet, 128);
  }
}

TEST_F(LanguageTest, LanguagesOfTheHeaderRows) {
  ASSERT_TRUE(Start());
  auto* m = CMLLanguageManager::GetInstance();
  CMLLanguage lang;
  ASSERT_TRUE(m->GetLanguage(0, &lang));
  EXPECT_EQ(lang.langId, 0x0409);
  EXPECT_EQ(lang.name, CString(u"English"));
  EXPECT_EQ(std::u16string(lang.logFont.lfFaceName), u"Arial");  // empty cell keeps the default
  // The height cell of the English column is empty as well, so the default of 14 stands, while the
  // other columns give 12 and 15.
  EXPECT_EQ(lang.logFont.lfHeight, 14);
  EXPECT_EQ(lang.logFont.lfPitchAndFamily, 0x30);
  ASSERT_TRUE(m->GetLanguage(2, &lang));
  EXPECT_EQ(lang.langId, 0x0407);
  EXPECT_EQ(lang.name, CString(u"Deutsch "));  // from row 0, ending in its blank
  // A LOGFONTW face name has room for 32 characters including the closing zero, so the long cell
  // is cut to its first 31.
  EXPECT_EQ(std::u16string(lang.logFont.lfFaceName), u"A face name longer than thirty-");
  EXPECT_EQ(lang.logFont.lfHeight, 15);
  EXPECT_FALSE(m->GetLanguage(3, &lang));
  EXPECT_FALSE(m->GetLanguage(-1, &lang));
  EXPECT_FALSE(m->GetLanguage(0, nullptr));
  // The result is the index of the language's column, counted from 0, as GetLanguage takes it; -1
  // means the file does not list the language.
  EXPECT_EQ(m->FindLanguage(0x0411), 1);
  EXPECT_EQ(m->FindLanguage(0x040C), -1);
}

TEST_F(LanguageTest, MissingTextsFallBackToTheBuiltInTable) {
  SetProfileLangId(0x0407);
  ASSERT_TRUE(Start());
  EXPECT_EQ(Text(IDS_UNKNOWN), CString(u"Unbekannt"));
  EXPECT_EQ(Text(IDS_NONE), CString(u"None"));        // the German column has no cell here
  EXPECT_EQ(Text(IDS_RUNNING), CString(u"Running"));  // not in the file at all
  CString untouched = u"as before";
  EXPECT_FALSE(LoadLangString(40000, &untouched));    // no text anywhere
  // Cut to 16 bits this id would be 0xE001, so the call must reject the whole value rather than
  // look up its low half.
  EXPECT_FALSE(LoadLangString(0x1E001, &untouched));  // not a 16-bit id
  EXPECT_EQ(untouched, CString(u"as before"));
  EXPECT_FALSE(LoadLangString(IDS_UNKNOWN, nullptr));
  EXPECT_EQ(Menu(u"NO_MENU#ID_FILE_OPEN"), CString(u"(none)"));  // unknown menu symbol: dropped
}

// Start is not called here, so neither the file nor the profile value plays a part: texts must be
// available even before Initialize, for instance to report a failure of it.
TEST_F(LanguageTest, BeforeStartUpTheBuiltInTableAnswers) {
  EXPECT_EQ(Text(IDS_UNKNOWN), CString(u"Unknown"));
  EXPECT_EQ(Text(AFX_IDS_IDLEMESSAGE), CString(u"Ready"));
  EXPECT_EQ(Text(IDS_PRODUCT_FAMILY), CString(u"QUMBRAX+ STANDARD"));
}

TEST_F(LanguageTest, SwitchingChangesTheTextsAndTheProfile) {
  SetProfileLangId(0x0411);
  ASSERT_TRUE(Start());
  auto* m = CMLLanguageManager::GetInstance();
  EXPECT_EQ(Text(IDS_NONE), CString(u"\u306A\u3057"));
  ASSERT_TRUE(m->SwitchLanguage(0x0407));
  EXPECT_EQ(m->GetCurrentLangId(), 0x0407);
  EXPECT_EQ(ProfileLangId(), 0x0407u);
  EXPECT_EQ(Text(IDS_UNKNOWN), CString(u"Unbekannt"));
  // The German column lacks IDS_NONE: the built-in text, not the Japanese one of before.
  EXPECT_EQ(Text(IDS_NONE), CString(u"None"));
  EXPECT_EQ(Menu(kOpenKey), CString(u"&\xD6"
                                    u"ffnen...\tStrg+O"));
  EXPECT_EQ(GetThreadUILanguage(), 0x0407);
  ASSERT_TRUE(m->SwitchLanguage(0x0409));
  EXPECT_EQ(Text(IDS_UNKNOWN), CString(u"Unknown"));
  EXPECT_EQ(Menu(kOpenKey), CString(u"&Open...\tCtrl+O"));  // the first caption row wins
  // A refused switch leaves the current language as it was, which the next check confirms.
  EXPECT_FALSE(m->SwitchLanguage(0x040C));                  // not a language of the file
  EXPECT_EQ(m->GetCurrentLangId(), 0x0409);
}

TEST_F(LanguageTest, AFailedSwitchKeepsTheLanguage) {
  SetProfileLangId(0x0411);
  ASSERT_TRUE(Start());
  auto* m = CMLLanguageManager::GetInstance();
  // With the file gone, a switch that needs to read it must fail, while the texts already loaded
  // stay in memory.
  std::remove(path_.c_str());
  EXPECT_TRUE(m->SwitchLanguage(0x0411));  // already current: the file is not read
  EXPECT_FALSE(m->SwitchLanguage(0x0407));
  // The id, the thread's UI language, the texts and the profile value must all still agree on
  // Japanese; a switch that changed one of them before the load succeeded would show here.
  EXPECT_EQ(m->GetCurrentLangId(), 0x0411);
  EXPECT_EQ(GetThreadUILanguage(), 0x0411);
  EXPECT_EQ(Text(IDS_UNKNOWN), CString(u"\u4E0D\u660E"));
  EXPECT_EQ(ProfileLangId(), 0x0411u);
}

TEST_F(LanguageTest, ProfileValueChoosesTheLanguage) {
  // No value: the system default.
  SetSystemDefaultLangID(0x0407);
  ASSERT_TRUE(Start());
  EXPECT_EQ(CMLLanguageManager::GetInstance()->GetCurrentLangId(), 0x0407);
  // The default is written back, so the next start finds an explicit choice in the profile.
  EXPECT_EQ(ProfileLangId(), 0x0407u);

  // A language the file does not list: its first language.
  CMLLanguageManager::DeleteInstance();
  SetProfileLangId(0x040C);
  ASSERT_TRUE(Start());
  // The system default is still 0x0407 at this point, so 0x0409 can only come from the file's
  // first column.
  EXPECT_EQ(CMLLanguageManager::GetInstance()->GetCurrentLangId(), 0x0409);

  // Runs that must not store the choice leave the value alone.
  CMLLanguageManager::DeleteInstance();
  SetProfileLangId(0x0411);
  // The flag is cleared before Start because both the start and a switch would otherwise store the
  // language. The value stays 0x0411 although the current language becomes 0x0407.
  SetLanguageStoreFlag(0);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0407));
  EXPECT_EQ(ProfileLangId(), 0x0411u);
}

TEST_F(LanguageTest, AMissingFileFallsBackToTheSystemLanguage) {
  std::remove(path_.c_str());
  SetProfileLangId(0x0411);
  SetSystemDefaultLangID(0x0407);
  // Initialize reports the failure, yet the manager remains usable: it takes the system default
  // 0x0407 over the profile's 0x0411 and stores it.
  EXPECT_FALSE(Start());
  auto* m = CMLLanguageManager::GetInstance();
  EXPECT_EQ(m->GetCurrentLangId(), 0x0407);
  EXPECT_EQ(ProfileLangId(), 0x0407u);
  // The built-in table is English only, so the text is English although the current language id is
  // German.
  EXPECT_EQ(Text(IDS_UNKNOWN), CString(u"Unknown"));
  LOGFONTW font;
  EXPECT_FALSE(GetCurrentLanguageFont(&font));
}

TEST_F(LanguageTest, TheZipArchiveOfThePackIsNotALanguageText) {
  // The explicit length of 10 is needed because the literal contains zero bytes; without it the
  // string would end after the fifth byte.
  std::ofstream(path_, std::ios::binary) << std::string("PK\x03\x04\x14\0\0\0\x08\0", 10) << "Ostrevan.txt";
  SetProfileLangId(0x0411);
  EXPECT_FALSE(Start());
  EXPECT_EQ(CMLLanguageManager::GetInstance()->GetCurrentLangId(), 0x0409);  // the system default
}

// A language file of 32 MiB of tabs in a header row and a text row: it loads in one pass with
// the memory of the texts it keeps, not many times the file's size (measured in a program of
// its own by the highest resident size it reached while loading).
TEST_F(LanguageTest, AFileOfTabsLoadsInMemoryByTheTextsKept) {
  // 16 x 1,048,576 tabs, written twice, make the 32 MiB.
  constexpr size_t kTabs = 16u << 20;
  {
    // The tabs end the header row (row 0) and the last text row.
    const std::string u8 = Utf16ToUtf8(kLanguageFile);
    const size_t headerEnd = u8.find('\n');
    // The first run goes in just before the line feed of row 0. The closing line feed of the text
    // is left off (the -1) and written again after the second run, so those tabs belong to the
    // last row.
    std::ofstream(path_, std::ios::binary)
        << u8.substr(0, headerEnd) << std::string(kTabs, '\t') << u8.substr(headerEnd, u8.size() - headerEnd - 1)
        << std::string(kTabs, '\t') << "\n";
  }
  const pid_t pid = fork();
  if (pid == 0) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const bool loaded = Start();
    getrusage(RUSAGE_SELF, &after);
    // Linux gives ru_maxrss in KiB, hence the limit of 16 * 1024 for 16 MiB.
    const long grownKiB = after.ru_maxrss - before.ru_maxrss;
    // The two texts are the first row after the headers and the last row, the one that carries the
    // tabs. A count of 3 shows that the empty header cells add no languages.
    const bool texts = Text(IDS_UNKNOWN) == CString(u"Unknown") &&
                       Text(IDS_LANGUAGE_FILE_FAILED) == CString(u"Failed %s") &&
                       CMLLanguageManager::GetInstance()->GetLanguageCount() == 3;
    // Standard error is unbuffered, so this line appears although _exit flushes no stdio buffers.
    std::fprintf(stderr, "grown by %ld KiB\n", grownKiB);
    // Half the file's size: reading it whole took many times its size; one pass takes a few
    // MiB (and a fixed few more under the address sanitizer).
    _exit(!loaded ? 2 : !texts ? 3 : grownKiB > 16 * 1024 ? 4 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Checks made in the child cannot reach the parent's test result, so the outcome travels as an
  // exit code. A child ended by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not loaded, 3: texts wrong, 4: more than 16 MiB grown";
}

TEST_F(LanguageTest, TheMenuBuilderDecidesTheStartUpResult) {
  auto* m = CMLLanguageManager::GetInstance();
  int calls = 0;
  // The builder is set on the same instance that Start then initialises. The file itself is good,
  // so the false result comes from the builder alone.
  m->SetLanguageMenuBuilder([&] {
    ++calls;
    return false;
  });
  EXPECT_FALSE(Start());
  EXPECT_EQ(calls, 1);
}

TEST_F(LanguageTest, FormatsPassTheSpecificationCheck) {
  SetProfileLangId(0x0411);
  ASSERT_TRUE(Start());
  CString out = u"untouched";
  // The Japanese format "%d %s" does not match the built-in "%s": the built-in one is used.
  ASSERT_TRUE(FormatLangString(&out, IDS_LANGUAGE_FILE_FAILED, u"x.txt"));
  // The fall-back is the built-in table, not the file's own English column, which would give
  // "Failed x.txt".
  EXPECT_EQ(out, CString(u"Failed to load external resource file x.txt!\rDefault language settings will be used!"));
  // A text without specifications stands as it is; the Japanese "%d" against the built-in text
  // without one: the built-in text.
  ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0407));
  ASSERT_TRUE(FormatLangString(&out, ID_FILE_OPEN));
  EXPECT_EQ(out, CString(u"\xD6"
                         u"ffnen"));
  ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0411));
  // The argument 3 is passed for the Japanese "%d" but goes unused, since the text chosen in its
  // place has no specification.
  ASSERT_TRUE(FormatLangString(&out, ID_FILE_OPEN, 3));
  EXPECT_EQ(out, CString(u"Open a recorder data file\nOpen"));
  ASSERT_TRUE(CMLLanguageManager::GetInstance()->SwitchLanguage(0x0407));
  ASSERT_TRUE(FormatLangString(&out, IDS_LANGUAGE_FILE_FAILED, u"y"));
  EXPECT_EQ(out, CString(u"Nicht y"));
  // Cut to 2,047 characters.
  const std::u16string longArg(3000, u'z');
  ASSERT_TRUE(FormatLangString(&out, IDS_LANGUAGE_FILE_FAILED, longArg.c_str()));
  // "Nicht " takes 6 characters, which leaves room for 2,041 of the 3,000 z.
  EXPECT_EQ(out.GetLength(), 2047);
  out = u"untouched";
  EXPECT_FALSE(FormatLangString(&out, 40000));
  EXPECT_EQ(out, CString(u"untouched"));
  EXPECT_FALSE(FormatLangString(nullptr, IDS_UNKNOWN));
}

TEST(FormatSpecs, CollectsEachSpecificationAsWritten) {
  std::vector<CString> specs;
  CollectFormatSpecs(u"%s has %5.2lf%% and %-08I64d, %*.*S %ls %hc%", specs);
  // "%%" yields nothing, flags, width, precision and size prefix stay part of the specification,
  // and a lone "%" at the end is collected as it stands.
  const std::vector<CString> expected = {u"%s", u"%5.2lf", u"%-08I64d", u"%*.*S", u"%ls", u"%hc", u"%"};
  EXPECT_EQ(specs, expected);
  // The vector still holds the seven entries from above, so the empty result also shows that each
  // call clears it first.
  CollectFormatSpecs(u"100%% sure", specs);
  EXPECT_TRUE(specs.empty());
}

TEST(FormatSpecs, CheckComparesOrderAndText) {
  EXPECT_TRUE(CheckFormatSpecs(u"%s of %d", u"%s: %d"));
  EXPECT_FALSE(CheckFormatSpecs(u"%s then %d", u"%d then %s"));  // another order
  EXPECT_FALSE(CheckFormatSpecs(u"%f", u"%5f"));                 // a width added
  EXPECT_TRUE(CheckFormatSpecs(u"100%%", u"50%% off"));          // only doubled signs
  EXPECT_TRUE(CheckFormatSpecs(u"plain", u"also plain"));
  EXPECT_FALSE(CheckFormatSpecs(u"%s", u"%s %s"));
}

// The symbol maps: which "#define" lines give a symbol.
TEST(ResidMap, DefineLinesGiveSymbols) {
  CMLLanguageManager::DeleteInstance();
  auto* m = CMLLanguageManager::GetInstance();
  const std::string ansi =
      "  #define IDS_DEC        2122   // a comment\r\n"
      "#define IDS_HEX 0xE001\n"
      "#define IDS_BARE_HEX E002\n"
      "#define IDS_SUFFIX 0x1234L\n"
      "#define IDC_STATIC -1\n"
      "#define IDS_BIG 65536\n"   // low 16 bits 0: no symbol
      "#define IDS_WRAP 65537\n"  // low 16 bits 1
      "#define IDS_ZERO 0\n"
      "#define IDS_EXPR (IDS_DEC + 1)\n"
      "#define IDS_ALIAS IDS_DEC\n"
      "#define IDS_DEC 2123\n"  // a later definition wins
      "// #define IDS_COMMENTED 5\n"
      "#undef IDS_OTHER\n";
  m->ParseResidMap({reinterpret_cast<const uint8_t*>(ansi.data()), ansi.size()});
  // Ids have 16 bits, so -1 cannot clash with a found value; even 0xFFFF comes back as 65535.
  auto id = [m](const char16_t* s) {
    uint16_t v = 0;
    return m->FindSymbol(s, &v) ? static_cast<int>(v) : -1;
  };
  EXPECT_EQ(id(u"IDS_DEC"), 2123);
  EXPECT_EQ(id(u"IDS_HEX"), 0xE001);
  // Digits without "0x" are read as hexadecimal when they start with a hex letter, so E002 gives
  // 57346.
  EXPECT_EQ(id(u"IDS_BARE_HEX"), 0xE002);
  EXPECT_EQ(id(u"IDS_SUFFIX"), 0x1234);
  // The value -1 is reduced to its low 16 bits, which are all ones.
  EXPECT_EQ(id(u"IDC_STATIC"), 0xFFFF);
  EXPECT_EQ(id(u"IDS_BIG"), -1);
  EXPECT_EQ(id(u"IDS_WRAP"), 1);
  EXPECT_EQ(id(u"IDS_ZERO"), -1);
  EXPECT_EQ(id(u"IDS_EXPR"), -1);
  EXPECT_EQ(id(u"IDS_ALIAS"), -1);
  EXPECT_EQ(id(u"IDS_COMMENTED"), -1);
  EXPECT_EQ(id(u"ids_dec"), -1);  // case-sensitive

  // UTF-16 text, with and without a byte-order mark.
  for (bool mark : {true, false}) {
    std::vector<uint8_t> wide;
    if (mark) wide = {0xFF, 0xFE};
    // Low byte first, so "#" is written as 23 00. Without a mark, the zero bytes are what sets
    // this text apart from the 8-bit form.
    for (char16_t c : std::u16string(u"#define IDS_WIDE 77\r\n")) {
      wide.push_back(c & 0xFF);
      wide.push_back(c >> 8);
    }
    m->ParseResidMap(wide);
    EXPECT_EQ(id(u"IDS_WIDE"), 77);
  }
  // These tests do not use the fixture, so they remove the manager themselves to keep their
  // symbols from reaching later tests.
  CMLLanguageManager::DeleteInstance();
}

TEST(ResidMap, MenuKeys) {
  CMLLanguageManager::DeleteInstance();
  auto* m = CMLLanguageManager::GetInstance();
  const std::string defs = "#define IDR_MENU 126\n#define ID_ITEM 32771\n";
  m->ParseResidMap({reinterpret_cast<const uint8_t*>(defs.data()), defs.size()});
  CString key;
  // Stands in for the item when the part after the last "#" has no symbol; a known item is used in
  // preference to it.
  const CString fallback = u"&File";
  EXPECT_TRUE(m->MakeMenuKey(u"IDR_MENU#ID_ITEM", &fallback, &key));
  EXPECT_EQ(key, CString(u"126#32771"));
  EXPECT_TRUE(m->MakeMenuKey(u"IDR_MENU#POPUP#ID_ITEM", nullptr, &key));  // the item after the last "#"
  EXPECT_EQ(key, CString(u"126#32771"));
  EXPECT_TRUE(m->MakeMenuKey(u"IDR_MENU#POPUP", &fallback, &key));
  EXPECT_EQ(key, CString(u"126#&File"));
  EXPECT_TRUE(m->MakeMenuKey(u"IDR_MENU#POPUP", nullptr, &key));
  // With neither an item id nor a fall-back caption, the key is the menu's id alone, without a
  // "#".
  EXPECT_EQ(key, CString(u"126"));
  EXPECT_FALSE(m->MakeMenuKey(u"IDR_MENU", nullptr, &key));
  // The menu part must be a known symbol: a known item does not make up for it, and a text without
  // "#" gives no key even if it names a menu.
  EXPECT_FALSE(m->MakeMenuKey(u"OTHER#ID_ITEM", nullptr, &key));
  EXPECT_FALSE(m->MakeMenuKey(u"", nullptr, &key));
  CMLLanguageManager::DeleteInstance();
}

}  // namespace
}  // namespace ost
