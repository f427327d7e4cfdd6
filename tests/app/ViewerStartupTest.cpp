// The viewer's start-up around its main window: the language pack and language before it, the
// language kept in the profile except in print/convert mode, the progress thread's messages
// reaching the application's handler through the input filter, and the late steps after the
// command-line files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/startup/Language.h"
#include "app/frame/MainFrame.h"
#include "app/frame/ViewerStartup.h"
#include "foundation/lang/LanguageManager.h"
#include "foundation/zip/Zip.h"
#include "platform/Locale.h"
#include "platform/Registry.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// Gives each test a private folder tree, registry root, system language and language pack. These
// settings live outside the fixture object, so TearDown has to undo them or the next test in the
// process would start from them.
class ViewerStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    SetSpecialFolderRoot(temp_.path() + "/root");
    SetRegistryRoot(temp_.path() + "/registry");
    // Saved before the change below, because TearDown puts this value back for the tests that
    // follow.
    savedSystem_ = GetSystemDefaultLangID();
    SetSystemDefaultLangID(0x0409);
    // Drops a language manager left by an earlier test, so start-up builds its languages from the
    // pack written here.
    CMLLanguageManager::DeleteInstance();
    // A pack of a language text with English and Japanese.
    const fs::path content = fs::path(temp_.path()) / "content";
    fs::create_directories(content);
    // Three tabs lead to the English column and a fourth to the Japanese one. The third and fourth
    // rows begin with four tabs, so they give a value for Japanese and leave English empty.
    std::ofstream(content / "Ostrevan.txt", std::ios::binary)
        << "\t\t\tEnglish [en-US]\tJapanese [ja-JP]\n\t\t\tEnglish\tJapanese\n\t\t\t\tMS UI Gothic\n\t\t\t\t12\n"
           "\t\t\t0\t128\n";
    program_ = temp_.path() + "/program";
    fs::create_directories(program_);
    ASSERT_EQ(ZipFolder(content.c_str(), 1, (program_ + "/Ostrevan.lang").c_str()), kZipOk);
    // Created after SetRegistryRoot, so the keys it opens lie under the temporary folder.
    profile_ = std::make_unique<CWinAppProfile>(u"Ostrevan");
    profile_->SetRegistryKey(u"TARVESKO");
    profile_->SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
  }
  // The language manager and the profile go first, while the roots they were used with are still
  // set; the process-wide values return to their defaults afterwards.
  void TearDown() override {
    CMLLanguageManager::DeleteInstance();
    profile_.reset();
    SetRegistryRoot("");
    SetSpecialFolderRoot("");
    SetSystemDefaultLangID(savedSystem_);
    SetThreadLocale(LOCALE_USER_DEFAULT);
    SetThreadUILanguage(0);
  }
  // Returns false both when the application key can't be opened and when it holds no LANGID value.
  // The key is closed on the path that opened it, whether or not the value was found.
  bool StoredLangId(uint32_t& value) {
    HKEY key = profile_->GetAppRegistryKey();
    if (!key) return false;
    const bool found = RegQueryDword(key, u"LANGID", value);
    RegCloseKey(key);
    return found;
  }
  test::TempFolder temp_{"viewer-startup"};
  std::string program_;
  LANGID savedSystem_ = 0;
  std::unique_ptr<CWinAppProfile> profile_;
};

TEST_F(ViewerStartup, LanguageFromThePackAndTheLateStepsAfterTheFiles) {
  CViewerStartup startup;
  // The second argument is the print/convert mode; with false the chosen language is also written
  // to the profile.
  startup.BeforeMainFrame(CString(Utf8ToUtf16(program_)), false);
  EXPECT_TRUE(startup.LanguageFileLoaded());
  EXPECT_TRUE(startup.LanguagePack().unpacked);
  EXPECT_EQ(startup.LanguagePack().textPath, GetPrivateDataFolder() + "Ostrevan.txt");
  uint32_t stored = 0;
  ASSERT_TRUE(StoredLangId(stored));
  // The stored language is the 0x0409 that SetUp made the system default, which the pack offers as
  // English.
  EXPECT_EQ(stored, 0x0409u);
  EXPECT_EQ(startup.Identity().productVersion, u"R3.18.01");

  EXPECT_FALSE(startup.Late().workFolder.IsCreated());
  // The work folder and its probe file appear with this call, not with BeforeMainFrame, as the
  // check just before it shows.
  startup.AfterCommandLineFiles(*profile_);
  EXPECT_TRUE(startup.Late().workFolder.IsCreated());
  EXPECT_TRUE(fs::exists(startup.Late().workFolder.PathOf(kDiskProbeFileName)));
  EXPECT_EQ(startup.CommentPrint().fieldSize, 15u);
}

TEST_F(ViewerStartup, PrintConvertModeKeepsNoLanguageInTheProfile) {
  CViewerStartup startup;
  // The same start as in the test above except for the mode flag. The pack still loads, so the
  // missing LANGID comes from the mode and not from a failed language file.
  startup.BeforeMainFrame(CString(Utf8ToUtf16(program_)), true);
  EXPECT_TRUE(startup.LanguageFileLoaded());
  uint32_t stored = 0;
  EXPECT_FALSE(StoredLangId(stored));
}

TEST_F(ViewerStartup, ProgressMessagesReachTheHandlerThroughTheMessageLoop) {
  CViewerStartup startup;
  startup.BeforeMainFrame(CString(Utf8ToUtf16(program_)), true);
  std::vector<bool> seen;
  startup.SetProgressShowingHandler([&](bool shown) { seen.push_back(shown); });
  ASSERT_NE(startup.Progress(), nullptr);
  // A request without a holder still yields a shown and a hidden notice, which is what the loop
  // below waits for.
  ASSERT_TRUE(startup.Progress()->PostProgressRequest(nullptr));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The deadline turns a lost message into a failed comparison instead of a hang.
  while (seen.size() < 2 && std::chrono::steady_clock::now() < end) {
    MSG msg{};
    // Peeking with PM_NOREMOVE leaves the message in the queue, so PumpMessage is the one that
    // takes it and runs the input filter on the way to the handler.
    if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
      PumpMessage();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// Joined to the main frame: a 0x401 without a holder reaches the frame as 0x402 (1), then
// (0), through the message loop; the frame's menus carry the pack's language popup.
TEST_F(ViewerStartup, TheMainFrameHearsTheProgressDialogAndTakesTheLanguageMenu) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::ToolBarStripScope strips;
  HeadlessHost host{SIZE{1280, 800}};
  // The menu manager is a single shared instance. It is dropped before the test so the pack's
  // languages are listed afresh, and after it so the next test doesn't inherit them.
  CMLMenuManager::DeleteInstance();
  {
    // The inner block ends the frame and the start-up object before the menu manager they used is
    // deleted.
    CViewerStartup startup;
    startup.BeforeMainFrame(CString(Utf8ToUtf16(program_)), true);
    CMainFrame frame;
    ASSERT_TRUE(frame.Create(RECT{0, 0, 800, 600}));
    startup.AttachMainFrame(frame);
    EXPECT_EQ(frame.MenuBar().GetMenu()->FindCommand(kLanguageMenuCommand), nullptr) << "a popup now";
    CCmdUI english(kFirstLanguageCommand);
    // The frame answers for the first language command through the usual update route; it is
    // checked because English is the language in force.
    frame.UpdateCommand(english);
    EXPECT_TRUE(english.IsChecked());

    ASSERT_NE(startup.Progress(), nullptr);
    ASSERT_TRUE(startup.Progress()->PostProgressRequest(nullptr));
    // Takes one message per round and tests the condition between rounds, so the short showing
    // state is noticed before the message that ends it is dispatched. The last call of done() also
    // counts a change made by the final message.
    const auto pumpUntil = [](const std::function<bool()>& done) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!done() && std::chrono::steady_clock::now() < end) {
        MSG msg{};
        if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
          PumpMessage();
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return done();
    };
    EXPECT_TRUE(pumpUntil([&] { return frame.IsProgressShowing(); })) << "0x402 (1)";
    EXPECT_TRUE(pumpUntil([&] { return !frame.IsProgressShowing(); })) << "0x402 (0)";
    EXPECT_EQ(startup.Progress()->DialogCount(), 0) << "no holder, no dialog";
  }
  CMLMenuManager::DeleteInstance();
}

// The pack the build installs beside the program, made from resources/strings.tsv: a zip that
// Python's zipfile reads as "Ostrevan.txt" alone; the viewer unpacks it, reads English from it
// (its one language) and lists that one language in View > Language, checked.
TEST_F(ViewerStartup, TheShippedPackGivesTheBuiltInEnglishAsItsOneLanguage) {
  const char* source = std::getenv("OST_TEST_SOURCE_DIR");
  // Without the variable the resources are looked for under the current directory, so the test
  // then has to run from the source root.
  const std::string root = source ? source : ".";
  // The same path as the two-language pack from SetUp, so the pack made here takes its place.
  const std::string pack = program_ + "/Ostrevan.lang";
  int status = -1;
  const std::string made = test::RunCommand("/usr/bin/python3 '" + root + "/resources/make_language_pack.py' '" + root +
                                                "/resources/strings.tsv' '" + pack + "' 2>&1",
                                            &status);
  ASSERT_EQ(status, 0) << made;
  const std::string judged = test::RunCommand(
      "/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); print(z.namelist(), "
      "z.testzip()); print(z.read('Ostrevan.txt').decode('utf-8').splitlines()[0])\" '" +
      pack + "'");
  // None is the answer of testzip when no member is damaged. Decoding as plain utf-8 would keep a
  // byte order mark as a character, so the exact text also shows that the file starts with its
  // tabs.
  EXPECT_EQ(judged, "['Ostrevan.txt'] None\n\t\t\tEnglish [en-US]\n");

  ASSERT_TRUE(test::UsePinnedFonts());
  test::ToolBarStripScope strips;
  HeadlessHost host{SIZE{1280, 800}};
  CMLMenuManager::DeleteInstance();
  {
    CViewerStartup startup;
    startup.BeforeMainFrame(CString(Utf8ToUtf16(program_)), false);
    EXPECT_TRUE(startup.LanguageFileLoaded());
    EXPECT_TRUE(startup.LanguagePack().unpacked);
    CMLLanguageManager* languages = CMLLanguageManager::GetInstance();
    ASSERT_EQ(languages->GetLanguageCount(), 1);
    CMLLanguage english;
    ASSERT_TRUE(languages->GetLanguage(0, &english));
    EXPECT_EQ(english.name, u"English");
    EXPECT_EQ(english.langId, 0x0409);
    // A text the pack holds, escapes and all, as the built-in one.
    CString ready, open;
    EXPECT_TRUE(languages->GetString(57345, &ready));
    EXPECT_EQ(ready, u"Ready");
    EXPECT_TRUE(languages->GetString(57601, &open));
    EXPECT_EQ(open, u"Open a recorder data file\nOpen");

    CMainFrame frame;
    ASSERT_TRUE(frame.Create(RECT{0, 0, 800, 600}));
    startup.AttachMainFrame(frame);
    const SMenuItem* item = frame.MenuBar().GetMenu()->FindCommand(kFirstLanguageCommand);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text, u"English");
    // With one language in the pack the command after the first has no menu item.
    EXPECT_EQ(frame.MenuBar().GetMenu()->FindCommand(kFirstLanguageCommand + 1), nullptr);
    CCmdUI shown(kFirstLanguageCommand);
    frame.UpdateCommand(shown);
    EXPECT_TRUE(shown.IsChecked());
  }
  CMLMenuManager::DeleteInstance();
}

}  // namespace
}  // namespace ost
