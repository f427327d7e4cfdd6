// The start-up steps around the language pack, the private data folder, the disk probe and the
// AI folders, each under a special-folder root of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/startup/StartupSteps.h"
#include "foundation/zip/Zip.h"
#include "model/analysis/DocumentAnalysis.h"
#include "platform/SpecialFolders.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteWhole(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class StartupSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    SetSpecialFolderRoot(temp_.path() + "/root");
  }
  void TearDown() override { SetSpecialFolderRoot(""); }
  std::string Path(const std::string& name) const { return temp_.path() + "/" + name; }
  // A language pack of one text made with the zip packer.
  void MakePack(const std::string& programFolder, const std::string& text) {
    const std::string content = Path("pack-content");
    fs::create_directories(content);
    WriteWhole(content + "/Ostrevan.txt", text);
    fs::create_directories(programFolder);
    ASSERT_EQ(ZipFolder(content.c_str(), 1, (programFolder + "/Ostrevan.lang").c_str()), kZipOk);
    fs::remove_all(content);
  }
  test::TempFolder temp_{"startup"};
};

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(StartupSteps, PrivateFolderIsTheUsersOwnAndClosedToOthers) {
  const std::string expected = GetUserMakerFolder() + "/Ostrevan/R3.18.01/";
  EXPECT_EQ(GetPrivateDataFolder(), expected);
  EXPECT_EQ(ModeOf(expected), 0700u);
  chmod(expected.c_str(), 0755);
  EXPECT_EQ(GetPrivateDataFolder(), expected);
  EXPECT_EQ(ModeOf(expected), 0700u);

  // A link in its place leads elsewhere: not used.
  fs::remove_all(expected);
  fs::create_directories(Path("elsewhere"));
  fs::create_directory_symlink(Path("elsewhere"), expected.substr(0, expected.size() - 1));
  EXPECT_EQ(GetPrivateDataFolder(), "");
}

TEST_F(StartupSteps, LanguagePackUnpacksAndAnEarlierTextOutlivesThePack) {
  const std::string program = Path("program");
  const std::string text = "\t\t\tEnglish [en-US]\n";
  MakePack(program, text);
  const std::string privateFolder = GetPrivateDataFolder();
  ASSERT_FALSE(privateFolder.empty());

  SLanguagePack pack = LoadLanguagePack(program, privateFolder);
  EXPECT_TRUE(pack.unpacked);
  EXPECT_EQ(pack.archivePath, program + "/Ostrevan.lang");
  EXPECT_EQ(pack.textPath, privateFolder + "Ostrevan.txt");
  EXPECT_EQ(ReadWhole(pack.textPath), text);

  // The pack gone, or damaged: the text of the run before keeps the language.
  fs::remove(program + "/Ostrevan.lang");
  pack = LoadLanguagePack(program, privateFolder);
  EXPECT_FALSE(pack.unpacked);
  EXPECT_EQ(pack.textPath, privateFolder + "Ostrevan.txt");
  WriteWhole(program + "/Ostrevan.lang", "PK\x03\x04 not really");
  pack = LoadLanguagePack(program, privateFolder);
  EXPECT_FALSE(pack.unpacked);
  EXPECT_EQ(pack.textPath, privateFolder + "Ostrevan.txt");
  EXPECT_EQ(ReadWhole(pack.textPath), text);

  EXPECT_TRUE(pack.installed);

  // No earlier text: the archive itself, which the language manager refuses; installed while
  // the damaged archive is there, not once it is gone.
  fs::remove(privateFolder + "Ostrevan.txt");
  pack = LoadLanguagePack(program, privateFolder);
  EXPECT_EQ(pack.textPath, program + "/Ostrevan.lang");
  EXPECT_TRUE(pack.installed);
  fs::remove(program + "/Ostrevan.lang");
  pack = LoadLanguagePack(program, privateFolder);
  EXPECT_EQ(pack.textPath, program + "/Ostrevan.lang");
  EXPECT_FALSE(pack.installed);
}

ino_t InodeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(StartupSteps, LanguagePackIsUnpackedOnceUntilThePackOrItsTextChanges) {
  const std::string program = Path("program");
  MakePack(program, "first\n");
  const std::string privateFolder = GetPrivateDataFolder();
  ASSERT_FALSE(privateFolder.empty());
  const std::string text = privateFolder + "Ostrevan.txt";
  ASSERT_TRUE(LoadLanguagePack(program, privateFolder).unpacked);
  const ino_t first = InodeOf(text);
  ASSERT_NE(first, 0u);

  // The same pack again: the text of the last start is used as it stands, not written anew.
  SLanguagePack pack = LoadLanguagePack(program, privateFolder);
  EXPECT_TRUE(pack.unpacked);
  EXPECT_EQ(pack.textPath, text);
  EXPECT_EQ(InodeOf(text), first);

  // Whatever changed since the last unpacking unpacks the pack again: the text edited or gone,
  // the stamp gone or not ours, the pack replaced.
  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"text edited", [&] { WriteWhole(text, "edited\n"); }},
      {"text gone", [&] { fs::remove(text); }},
      {"stamp gone", [&] { fs::remove(privateFolder + "Ostrevan.lang.stamp"); }},
      {"stamp not ours", [&] { WriteWhole(privateFolder + "Ostrevan.lang.stamp", std::string(600, '1')); }},
  };
  for (const auto& c : changes) {
    const ino_t before = InodeOf(text);
    c.change();
    pack = LoadLanguagePack(program, privateFolder);
    EXPECT_TRUE(pack.unpacked) << c.what;
    EXPECT_EQ(ReadWhole(text), "first\n") << c.what;
    EXPECT_NE(InodeOf(text), before) << c.what;
  }
  fs::remove(program + "/Ostrevan.lang");
  MakePack(program, "second\n");
  EXPECT_TRUE(LoadLanguagePack(program, privateFolder).unpacked);
  EXPECT_EQ(ReadWhole(text), "second\n");
}

TEST_F(StartupSteps, WithoutPrivateFolderNothingIsUnpackedAnywhere) {
  const std::string program = Path("program");
  MakePack(program, "text");
  const std::string cwd = fs::current_path();
  fs::create_directories(Path("cwd"));
  fs::current_path(Path("cwd"));
  const SLanguagePack pack = LoadLanguagePack(program, "");
  fs::current_path(cwd);
  EXPECT_FALSE(pack.unpacked);
  EXPECT_TRUE(pack.installed);
  EXPECT_EQ(pack.textPath, program + "/Ostrevan.lang");
  EXPECT_TRUE(fs::is_empty(Path("cwd")));
}

TEST_F(StartupSteps, DiskProbeWritesItsLinesInTheWorkFolderOnly) {
  CAnalysisWorkFolder work;
  ASSERT_TRUE(work.Create());
  // A link planted under the probe's name is replaced, never written through.
  WriteWhole(Path("victim"), "keep");
  fs::create_symlink(Path("victim"), work.PathOf(kDiskProbeFileName));
  const int ms = ProbeDiskSpeed(work);
  EXPECT_GE(ms, 0);
  EXPECT_EQ(ReadWhole(Path("victim")), "keep");

  const std::string probe = work.PathOf(kDiskProbeFileName);
  ASSERT_FALSE(fs::is_symlink(probe));
  EXPECT_EQ(ModeOf(probe), 0600u);
  const std::string bytes = ReadWhole(probe);
  std::string expected;
  for (int i = 0; i < kDiskProbeLines; ++i) expected += std::to_string(i) + ".000000\r\n";
  EXPECT_EQ(bytes, expected);

  // No folder: nothing written, the time of the attempt only.
  CAnalysisWorkFolder none;
  EXPECT_GE(ProbeDiskSpeed(none), 0);
}

TEST_F(StartupSteps, LateStepsMakeTheFoldersProbeAndTakeSettingDefaults) {
  SLateStartup state;
  RunLateStartupSteps(state);
  ASSERT_TRUE(state.workFolder.IsCreated());
  EXPECT_EQ(ModeOf(state.workFolder.Path()), 0700u);
  EXPECT_TRUE(fs::exists(state.workFolder.PathOf(kDiskProbeFileName)));
  EXPECT_GE(state.diskSpeedMs, 0);
  EXPECT_TRUE(state.modelFolderMade);
  EXPECT_TRUE(fs::is_directory(GetCommonModelFolder()));
  EXPECT_FALSE(state.settingsFileUsed);
  EXPECT_EQ(FieldText(GlobalSettingImage().header.ProductName), u"Ostrevan");
  EXPECT_EQ(GlobalSettingImage().header.TaskCount, 50u);
}

}  // namespace
}  // namespace ost
