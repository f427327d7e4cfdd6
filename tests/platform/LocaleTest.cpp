// Locale names and the per-thread language settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Locale.h"

namespace ost {
namespace {

TEST(Locale, NamesMapToWindowsIdentifiers) {
  EXPECT_EQ(LocaleNameToLCID(u"ja-JP"), 0x0411u);
  EXPECT_EQ(LocaleNameToLCID(u"en-US"), 0x0409u);
  EXPECT_EQ(LocaleNameToLCID(u"zh-CN"), 0x0804u);
  EXPECT_EQ(LocaleNameToLCID(u"zh-TW"), 0x0404u);
  EXPECT_EQ(LocaleNameToLCID(u"es-ES_tradnl"), 0x040Au);
  EXPECT_EQ(LocaleNameToLCID(u"es-US"), 0x540Au);
  EXPECT_EQ(LocaleNameToLCID(u"en-029"), 0x2409u);
  EXPECT_EQ(LocaleNameToLCID(u"JA-jp"), 0u);  // compared exactly
  EXPECT_EQ(LocaleNameToLCID(u"xx-YY"), 0u);
  // Two identifiers stand for Spanish in Spain; 0x040A has the name es-ES_tradnl, so plain es-ES
  // belongs to 0x0C0A.
  EXPECT_EQ(LocaleNameOfLangID(0x0C0A), u"es-ES");
}

// python3's table of Windows locale identifiers agrees wherever it gives a name to one
// identifier only and uses the same name as Windows.
TEST(Locale, TableAgreesWithPythonsWindowsLocaleTable) {
  if (std::system("python3 -c 'import locale' >/dev/null 2>&1") != 0) GTEST_SKIP();
  // The \n is a real newline inside the shell's double quotes, because Python does not accept a
  // for statement on the same line after import.
  FILE* p = popen("python3 -c \"import locale\nfor k,v in locale.windows_locale.items(): print(k, v)\"", "r");
  ASSERT_NE(p, nullptr);
  std::string all;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
  pclose(p);
  std::istringstream in(all);
  unsigned id;
  std::string name;
  std::map<std::string, std::vector<unsigned>> ids;
  while (in >> id >> name) ids[name].push_back(id);
  int compared = 0;
  for (const auto& [name, list] : ids) {
    // A name listed under several identifiers gives no single value to compare with.
    if (list.size() != 1) continue;
    const unsigned id = list.front();
    std::u16string windowsName;
    // Python writes ja_JP where the lookup, which compares exactly, wants ja-JP.
    for (char c : name) windowsName += static_cast<char16_t>(c == '_' ? '-' : c);
    const LCID ours = LocaleNameToLCID(windowsName);
    if (ours == 0) continue;  // python uses an older name for this locale
    ++compared;
    EXPECT_EQ(ours, id) << name;
  }
  // Keeps the test from passing on empty output or on names that were nearly all skipped.
  EXPECT_GT(compared, 150);
}

TEST(Locale, ThreadSettingsAreEachThreadsOwn) {
  const LANGID saved = GetSystemDefaultLangID();
  // Clears this thread's own settings first, so that both getters fall back to the system default
  // set below.
  SetThreadLocale(LOCALE_USER_DEFAULT);
  SetThreadUILanguage(0);
  ASSERT_TRUE(SetSystemDefaultLangID(0x0407));
  EXPECT_FALSE(SetSystemDefaultLangID(0x7777));
  EXPECT_EQ(GetThreadLocale(), 0x0407u);  // follows the system default until set
  ASSERT_TRUE(SetThreadLocale(MAKELCID(0x0411, SORT_DEFAULT)));
  EXPECT_EQ(SetThreadUILanguage(0x0411), 0x0411);
  // An unknown language returns 0 and changes nothing: the getters below still give 0x0411.
  EXPECT_EQ(SetThreadUILanguage(0x7777), 0);
  EXPECT_FALSE(SetThreadLocale(0x7777));
  EXPECT_EQ(GetThreadLocale(), 0x0411u);
  EXPECT_EQ(GetThreadUILanguage(), 0x0411);
  LCID other = 0;
  LANGID otherUi = 0;
  // A new thread has no settings of its own and sees the default 0x0407, not this thread's 0x0411.
  // The join comes before the checks, so both values are written by then.
  std::thread([&] {
    other = GetThreadLocale();
    otherUi = GetThreadUILanguage();
  }).join();
  EXPECT_EQ(other, 0x0407u);
  EXPECT_EQ(otherUi, 0x0407);
  EXPECT_EQ(SetThreadUILanguage(0), 0x0407);  // back to the default
  SetThreadLocale(LOCALE_USER_DEFAULT);
  // The system default is shared by the whole process, so the saved value is put back for later
  // tests.
  SetSystemDefaultLangID(saved);
}

TEST(Locale, AnsiCodePages) {
  // The primary language alone does not decide the page. Chinese divides into 936 and 950, and
  // 0x0C1A and 0x081A share their low bits, 0x1A, yet give 1251 and 1252.
  EXPECT_EQ(AnsiCodePageOfLangID(0x0411), 932u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x0412), 949u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x0804), 936u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x1004), 936u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x0404), 950u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x0C04), 950u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x0419), 1251u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x0C1A), 1251u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x081A), 1252u);
  EXPECT_EQ(AnsiCodePageOfLangID(0x0409), 1252u);
}

}  // namespace
}  // namespace ost
