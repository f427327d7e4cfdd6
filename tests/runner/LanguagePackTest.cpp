// The runner program's profile and language pack: started as the service starts it under a
// root of its own, with a language pack made by the zip writer in its program folder. The
// header texts of the PDF it prints (pdftotext) tell which language was used; the profiles are
// read back through the registry.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "foundation/zip/Zip.h"
#include "platform/Profile.h"
#include "platform/SpecialFolders.h"
#include "tests/runner/RunnerProgram.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// A language pack: "Ostrevan.txt" with an English and a German column, zipped into
// <folder>/Ostrevan.lang.
void WriteLanguagePack(const fs::path& folder, const fs::path& scratch) {
  const fs::path content = scratch / "pack";
  fs::create_directories(content);
  fs::create_directories(folder);
  const std::string text =
      "\t\t\tEnglish [en-US]\tDeutsch [de-DE]\n"
      "\t\t\tEnglish\tDeutsch\n"
      "\t\t\tArial\tArial\n"
      "\t\t\t14\t14\n"
      "\t\t\t0\t0\n"
      "IDS_HDR_FILE_NAME\t\tstring (x-stringtable)\tFile Name\tDateiname\n"
      "IDS_HDR_SERIAL_NO\t\tstring (x-stringtable)\tSerial No.\tSeriennummer\n";
  ASSERT_TRUE(test::WriteBytes(content / "Ostrevan.txt", std::vector<uint8_t>(text.begin(), text.end())));
  ASSERT_EQ(ZipFolder(content.c_str(), 1, (folder / "Ostrevan.lang").c_str()), kZipOk);
  fs::remove_all(content);
}

class LanguagePackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::ToolAvailable("pdftotext"));
    root_ = dir_.path() / "root";
    program_ = dir_.path() / "program";
    in_ = dir_.path() / "in";
    out_ = dir_.path() / "out";
    for (const fs::path& p : {root_, in_, out_}) fs::create_directories(p);
    WriteLanguagePack(program_, dir_.path());
    // 5 March 2024: day and month tell the date formats apart.
    t1_ = (in_ / "T1.tsd").string();
    test::WriteBytes(t1_, test::BuildNktFile(test::T1Spec(60, "S1", "TQ20", true, test::kFixtureStart + 64 * 86400)));
    // The registry and folders of the runs, seen from here too.
    SetSpecialFolderRoot(root_.string());
  }
  void TearDown() override { SetSpecialFolderRoot(""); }

  // One PDF Output run of the alarm list with the task's language; answers the PDF's text, and
  // what the runner wrote to standard error in `errors`.
  std::string Run(uint32_t language, const std::string& lang, std::string* errors = nullptr) {
    for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
    const fs::path task = dir_.path() / "task.apt";
    test::WriteBytes(task, test::TaskFileBytes(test::PdfRecord(out_), {t1_}, language));
    const test::CommandResult r = test::RunCommand(
        "OSTREVAN_ROOT=" + test::ShellQuote(root_.string()) + " LC_ALL= LC_MESSAGES= LANG=" + lang + " " +
        test::ShellQuote(RUNNER_PROGRAM_PATH) + " /APC=" + test::ShellQuote(task.string()) +
        " /CPD=" + test::ShellQuote(program_.string()) + " 2>&1 >/dev/null </dev/null");
    EXPECT_EQ(r.status, 0);
    if (errors) *errors = r.output;
    return test::RunCommand("pdftotext -layout " + test::ShellQuote((out_ / "T1_ALARM.pdf").string()) + " -").output;
  }

  // The LANGID value of a profile; 0 when it has none.
  static uint32_t ProfileLanguage(const char16_t* profileName) {
    CWinAppProfile profile(u"test");
    profile.SetRegistryKey(u"TARVESKO");
    profile.SetProfileName(profileName);
    HKEY key = profile.GetAppRegistryKey();
    uint32_t value = 0;
    if (key) {
      RegQueryDword(key, u"LANGID", value);
      RegCloseKey(key);
    }
    return value;
  }
  static void SetProfileLanguage(const char16_t* profileName, uint32_t language) {
    CWinAppProfile profile(u"test");
    profile.SetRegistryKey(u"TARVESKO");
    profile.SetProfileName(profileName);
    HKEY key = profile.GetAppRegistryKey();
    ASSERT_NE(key, nullptr);
    const uint8_t bytes[4] = {uint8_t(language), uint8_t(language >> 8), 0, 0};
    RegSetValueEx(key, u"LANGID", 0, REG_DWORD, bytes, 4);
    RegCloseKey(key);
  }

  static constexpr const char16_t* kRunnerProfile = u"QUMBRAX+ STANDARD\\Ostrevan Vellicor";
  static constexpr const char16_t* kViewerProfile = u"QUMBRAX+ STANDARD\\Ostrevan";

  test::TempDir dir_;
  fs::path root_, program_, in_, out_;
  std::string t1_;
};

TEST_F(LanguagePackTest, TheTasksLanguageFromThePackAndTheRunnersOwnProfile) {
  // The viewer keeps Japanese in its profile; the runner never reads or writes it.
  SetProfileLanguage(kViewerProfile, 0x0411);

  // German asked and in the pack: its texts, the German dates; the runner keeps it.
  std::string text = Run(0x0407, "de_DE.UTF-8");
  EXPECT_TRUE(std::regex_search(text, std::regex("Dateiname +: T1\\.tsd"))) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("Seriennummer +: S1 "))) << text;
  EXPECT_NE(text.find("05.03.2024 00:00:02"), std::string::npos) << text;
  EXPECT_EQ(ProfileLanguage(kRunnerProfile), 0x0407u);

  // A language the pack lacks keeps the profile's; the dates follow the locale of the run.
  text = Run(0x0476, "en_US.UTF-8");
  EXPECT_TRUE(std::regex_search(text, std::regex("Dateiname +: T1\\.tsd"))) << text;
  EXPECT_NE(text.find("03/05/2024 00:00:02"), std::string::npos) << text;

  // English is in the pack as the built-in texts are.
  text = Run(0x0409, "fr_FR.UTF-8");
  EXPECT_TRUE(std::regex_search(text, std::regex("File Name +: T1\\.tsd"))) << text;
  EXPECT_NE(text.find("05/03/2024 00:00:02"), std::string::npos) << text;
  EXPECT_EQ(ProfileLanguage(kRunnerProfile), 0x0409u);
  EXPECT_EQ(ProfileLanguage(kViewerProfile), 0x0411u);
}

TEST_F(LanguagePackTest, APackThatCannotBeLoadedIsReportedOnStandardErrorAndTheRunGoesOn) {
  // Damaged, and no text unpacked by an earlier run: the built-in texts, the message on
  // standard error, nobody waited for.
  const std::string garbage = "PK\x03\x04 not really a pack";
  test::WriteBytes(program_ / "Ostrevan.lang", std::vector<uint8_t>(garbage.begin(), garbage.end()));
  std::string errors;
  const std::string text = Run(0x0407, "de_DE.UTF-8", &errors);
  EXPECT_NE(errors.find("Failed to load external resource file " + (program_ / "Ostrevan.lang").string() + "!"),
            std::string::npos)
      << errors;
  EXPECT_TRUE(std::regex_search(text, std::regex("File Name +: T1\\.tsd"))) << text;
  EXPECT_NE(text.find("05.03.2024 00:00:02"), std::string::npos) << text;
}

}  // namespace
}  // namespace ost
