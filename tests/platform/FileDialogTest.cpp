// The file dialogs' filter texts and patterns, the scripted open dialog, and the desktop opener
// started from an argument vector (a stand-in xdg-open on PATH records what it was given).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/DesktopOpener.h"
#include "platform/FileDialog.h"
#include "platform/TextCodec.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

TEST(FileFilter, PagesAndPatterns) {
  // The text alternates caption and patterns, cut at each '|'. Two complete pairs give two pages,
  // and the closing "||" adds no third.
  const std::vector<SFileFilterPage> pages = ParseFileFilter(u"Data (*.a; *.B)|*.a; *.B;*.c;|All (*.*)|*.*||");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].caption, CString(u"Data (*.a; *.B)"));
  // Patterns are cut at ';'. The blank before *.B is dropped, the empty piece after the last ';'
  // gives no pattern, and letter case is kept as written.
  EXPECT_EQ(pages[0].patterns, (std::vector<CString>{u"*.a", u"*.B", u"*.c"}));
  EXPECT_EQ(pages[1].patterns, (std::vector<CString>{u"*.*"}));
  // A caption without its patterns ends the list.
  EXPECT_EQ(ParseFileFilter(u"Data|*.a|Broken").size(), 1u);
  EXPECT_TRUE(ParseFileFilter(u"").empty());
}

TEST(FileFilter, PatternsMatchWithoutCase) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;
    bool matches;
  };
  // '?' takes exactly one character, so *.k?r accepts x.kar but not x.kr, while '*' may take none,
  // so it accepts even the empty name. *.* needs a real dot in the name, so noext is refused. The
  // pattern must cover the whole name: a.tsdx fails *.TSD.
  const Case cases[] = {
      {u"*.TSD", u"a.tsd", true}, {u"*.tsd", u"A.TSD", true},   {u"*.TSD", u"a.tsdx", false},
      {u"*.k?r", u"x.kar", true}, {u"*.k?r", u"x.kr", false},   {u"*kld", u"filekld", true},
      {u"*.*", u"noext", false},  {u"*.*", u"a.b", true},       {u"X*02JA*.pdf", u"x1-02ja_r.PDF", true},
      {u"*", u"", true},          {u"a*b*c", u"aXbYc", true},   {u"a*b*c", u"aXbY", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileFilterPatternMatches(c.pattern, c.name), c.matches)
        << Utf16ToUtf8(c.pattern) << " " << Utf16ToUtf8(c.name);
}

TEST(OpenFileDialog, SilentUntilOneIsInstalled) {
  SOpenFileRequest request;
  request.filterIndex = 3;
  CString chosen = u"kept";
  int index = 0;
  // With nothing installed the call reports a cancel: the chosen path stays untouched, but the
  // index is still set, from 0 to the request's filterIndex of 3.
  EXPECT_FALSE(SystemOpenFileDialog().Show(request, chosen, index));
  EXPECT_EQ(chosen, CString(u"kept"));
  EXPECT_EQ(index, 3);
  CScriptedOpenFileDialog scripted(true, u"/a/b.kld", 2);
  SetSystemOpenFileDialog(&scripted);
  EXPECT_TRUE(SystemOpenFileDialog().Show(request, chosen, index));
  EXPECT_EQ(chosen, CString(u"/a/b.kld"));
  EXPECT_EQ(index, 2);
  // The installed dialog is a local of this test, so it has to be uninstalled before it goes out
  // of scope.
  SetSystemOpenFileDialog(nullptr);
}

TEST(BrowseForFolder, AsksTheInstalledChooserAndDropsATrailingSlash) {
  CString chosen = u"kept";
  EXPECT_FALSE(BrowseForFolder(u"Folder", u"/tmp", chosen));  // the silent chooser cancels
  EXPECT_EQ(chosen, CString(u"kept"));
  struct Case {
    bool ok;
    const char16_t* answer;
    bool expected;
    // Trailing slashes all go, so /data// becomes /data, but the root stays "/" because nothing
    // would be left of it. An accepted but empty answer counts as a cancel and leaves the caller's
    // string alone.
    const char16_t* result;
  } cases[] = {
      {true, u"/data/run/", true, u"/data/run"},
      {true, u"/data//", true, u"/data"},
      {true, u"/", true, u"/"},
      {true, u"", false, u"kept"},
      {false, u"/data", false, u"kept"},
  };
  for (const Case& c : cases) {
    CScriptedFolderDialog scripted(c.ok, c.answer);
    SetSystemFolderDialog(&scripted);
    // Set anew each round, so that a refused answer is seen to keep this value and not the result
    // of the round before.
    chosen = u"kept";
    EXPECT_EQ(BrowseForFolder(u"Pick", u"/start", chosen), c.expected) << Utf16ToUtf8(c.answer);
    EXPECT_EQ(chosen, CString(c.result)) << Utf16ToUtf8(c.answer);
    ASSERT_EQ(scripted.requests.size(), 1u);
    EXPECT_EQ(scripted.requests[0].title, CString(u"Pick"));
    EXPECT_EQ(scripted.requests[0].initialFolder, CString(u"/start"));
    SetSystemFolderDialog(nullptr);
  }
}

// Puts a temporary folder at the front of PATH for each test, so that an xdg-open written there by
// Install is found before the machine's own. PATH is process-wide, hence the copy taken in SetUp
// and put back in TearDown.
class DesktopOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bin_.ok());
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", (bin_.path() + ":" + savedPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }
  // An xdg-open that records its arguments and exits with `status`.
  void Install(int status) {
    const std::string script = bin_.path() + "/xdg-open";
    std::ofstream out(script);
    // Writes one line per argument, so a target that had been split would show as several lines.
    // Appending with >> lets the record of several Open calls build up in order.
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << Recorded() << "'\nexit " << status
        << "\n";
    out.close();
    // The search along PATH needs a file that may be executed, and a newly written one is not.
    chmod(script.c_str(), 0755);
  }
  std::string Recorded() const { return bin_.path() + "/args.txt"; }
  std::string ReadRecorded() const {
    std::ifstream in(Recorded());
    std::stringstream s;
    // When the opener never ran there is no record file, and the result is an empty string.
    s << in.rdbuf();
    return s.str();
  }
  test::TempFolder bin_{"desktop_opener"};
  std::string savedPath_;
};

TEST_F(DesktopOpener, TargetIsOneArgument) {
  Install(0);
  // Quotes, blanks, ';' and $(x) would all be changed by a shell; arriving as one unchanged line
  // shows that none came between.
  EXPECT_TRUE(SystemDesktopOpener().Open(u"/m/a \"b\"; $(x).pdf"));
  EXPECT_TRUE(SystemDesktopOpener().Open(u"https://h.example/update/viewer/en/"));
  EXPECT_EQ(ReadRecorded(), "/m/a \"b\"; $(x).pdf\nhttps://h.example/update/viewer/en/\n");
}

TEST_F(DesktopOpener, FailureIsAStatusOrNoOpener) {
  Install(3);
  // The opener is found and runs here; its exit status 3 alone makes the call fail.
  EXPECT_FALSE(SystemDesktopOpener().Open(u"/m/a.pdf"));
  EXPECT_FALSE(SystemDesktopOpener().Open(CString()));
  std::remove((bin_.path() + "/xdg-open").c_str());
  // PATH now names only the emptied folder, so an xdg-open installed on the machine cannot be
  // found either.
  setenv("PATH", bin_.path().c_str(), 1);
  EXPECT_FALSE(SystemDesktopOpener().Open(u"/m/a.pdf"));
  CRecordingDesktopOpener recording(false);
  SetDesktopOpener(&recording);
  EXPECT_FALSE(SystemDesktopOpener().Open(u"x"));
  EXPECT_EQ(recording.targets.size(), 1u);
  SetDesktopOpener(nullptr);
}

}  // namespace
}  // namespace ost
