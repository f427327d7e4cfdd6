/*
 * Starts a CPSServer on a settings file in a temporary folder and checks what start-up, folder
 * scans and cache resets leave behind. A test edits image_, then the fixture's Initialize() writes
 * it out and lets the server load it, so records have to be set up before that call. Results are
 * read back through the server's settings, error records, status, watcher and task lists. Where
 * files are queued in the background, the tests poll with WaitFor before they count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "service/CacheFileManager.h"
#include "service/ErrorLogManager.h"
#include "service/FolderWatcher.h"
#include "service/PrintServer.h"
#include "service/TaskFileManager.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/FolderPath.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::N;
using test::W;

// Members are destroyed from last to first, so server_ goes before printers_, which it was given
// by pointer, and before root_, whose folder it works in.
class PrintServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.ok());
    // Normalized first because the tests compare paths from the server with strings built on
    // base_; a link in the temporary path would make equal folders look different.
    base_ = N(NormalizeFolderPath(W(root_.path())));
    shared_ = base_ + "/shared";
    fs::create_directories(shared_ + "/Config");
    image_ = test::DefaultImage();
    server_.SetPrinterList(&printers_);
    server_.SetRunnerPath(W(FAKE_RUNNER_PATH));
  }
  std::string Folder(const std::string& name) {
    fs::create_directories(base_ + "/" + name);
    return base_ + "/" + name;
  }
  // The image is written at this moment, so later edits of image_ do not reach the file. Returns
  // false when the file cannot be written or the server refuses to start.
  bool Initialize() {
    if (!WriteSettingFile(W(shared_ + "/Config/~default.vop"), image_)) return false;
    return server_.Initialize(W(shared_));
  }
  test::TempFolder root_{"server"};
  std::string base_, shared_;
  SAPSettingImage image_;
  FakePrinterList printers_{{u"Office", kPdfPrinterName}};
  CPSServer server_;
};

TEST_F(PrintServerTest, NoSettingsNoStart) {
  EXPECT_FALSE(server_.Initialize(W(shared_)));
  // A settings file of nothing but zero bytes has to be refused just like an absent one. The
  // stream is a temporary, so the file is flushed and closed before the server looks at it.
  std::ofstream(shared_ + "/Config/~default.vop") << std::string(113703, '\0');
  EXPECT_FALSE(server_.Initialize(W(shared_)));
}

TEST_F(PrintServerTest, TaskFilesLeftByACrashAreDeleted) {
  fs::create_directories(shared_ + "/Temp/~Task files");
  test::WriteFile(shared_ + "/Temp/~Task files/{00000000-0000-0000-0000-000000000000}.apt");
  test::WriteFile(shared_ + "/Temp/~Task files/other.txt");
  ASSERT_TRUE(Initialize());
  EXPECT_FALSE(fs::exists(shared_ + "/Temp/~Task files/{00000000-0000-0000-0000-000000000000}.apt"));
  EXPECT_TRUE(fs::exists(shared_ + "/Temp/~Task files/other.txt"));
}

TEST_F(PrintServerTest, StartUpChecksSwitchFailingRecordsOff) {
  const std::string in = Folder("in"), out = Folder("out");
  test::EnableRecord(image_, 0, in, out, kFileKindData, 7, kTaskTypePrint);
  // Differs from the fake list's "Office" only in case, and record 0 has to stay on: printer names
  // match without regard to case.
  SetFieldText(image_.tasks[0].PrinterName, u"OFFICE");
  test::EnableRecord(image_, 1, in, out, kFileKindData, 7, kTaskTypePrint);
  SetFieldText(image_.tasks[1].PrinterName, u"Gone Printer");
  // Two bad folders in one record give two error records, so the three expected below are one for
  // the printer of record 1 and two for record 2.
  test::EnableRecord(image_, 2, base_ + "/missing", base_ + "/missing-too");
  test::EnableRecord(image_, 3, in, out);  // a PDF task needs no printer
  image_.header.ExecuteMode = kExecuteInterval;
  image_.header.IntervalHours = 6;
  ASSERT_TRUE(Initialize());
  const SAPSettingImage& s = server_.Settings();
  EXPECT_EQ(s.tasks[0].TaskOn, 1);
  EXPECT_EQ(s.tasks[1].TaskOn, 0);
  EXPECT_EQ(s.tasks[2].TaskOn, 0);
  EXPECT_EQ(s.tasks[3].TaskOn, 1);
  const std::vector<SAPTaskErrorLog> records = server_.ErrorRecords();
  ASSERT_EQ(records.size(), 3u);
  // Newest first: the printer check came after the folder checks.
  EXPECT_EQ(records[0].taskNo, 1u);
  EXPECT_EQ(records[0].result, kErrorNetwork);
  EXPECT_EQ(WideLength(records[0].filePath, 260), 0u);
  EXPECT_EQ(records[1].result, kErrorNoFolder);
  EXPECT_EQ(N(CString(records[1].filePath)), base_ + "/missing-too");
  EXPECT_EQ(N(CString(records[2].filePath)), base_ + "/missing");
  EXPECT_EQ(CString(records[2].taskName), u"Task003");
  const SAPStatusBody status = server_.Status();
  EXPECT_EQ(status.state, kServiceStateIdle);
  EXPECT_EQ(status.executeMode, 1u);
  EXPECT_EQ(status.interval, 6u);
  EXPECT_EQ(status.enabledCount, 2u);
  EXPECT_EQ(server_.CollectWatchedFolders(), std::vector<CString>{W(in)});
}

// One of the two folders is good in each record, so one error a record is expected. "." must be
// turned down although it names an existing directory for the process.
TEST_F(PrintServerTest, AnEmptyOrRelativeFolderIsNoFolder) {
  const std::string in = Folder("in");
  test::EnableRecord(image_, 0, in, "");
  test::EnableRecord(image_, 1, in, ".");
  test::EnableRecord(image_, 2, ".", in);
  ASSERT_TRUE(Initialize());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(server_.Settings().tasks[i].TaskOn, 0) << i;
  const std::vector<SAPTaskErrorLog> records = server_.ErrorRecords();
  ASSERT_EQ(records.size(), 3u);
  for (const auto& record : records) EXPECT_EQ(record.result, kErrorNoFolder);
}

// Four spellings come down to two folders: the trailing slash and the link both lead to A, and
// "/./B" is B. Record 0 names B, yet A is expected first, so the result does not follow the record
// order.
TEST_F(PrintServerTest, WatchedFoldersAreNormalizedAndOnce) {
  const std::string a = Folder("A"), b = Folder("B"), out = Folder("out");
  fs::create_directory_symlink(a, base_ + "/linkA");
  test::EnableRecord(image_, 0, b, out);
  test::EnableRecord(image_, 1, a + "/", out);
  test::EnableRecord(image_, 2, base_ + "/linkA", out);
  test::EnableRecord(image_, 3, base_ + "/./B", out);
  ASSERT_TRUE(Initialize());
  EXPECT_EQ(server_.CollectWatchedFolders(), (std::vector<CString>{W(a), W(b)}));
  EXPECT_EQ(server_.Watcher()->WatchedCount(), 2);
}

TEST_F(PrintServerTest, AScanFindsEveryFileTheEventsLost) {
  const std::string in = Folder("in"), out = Folder("out");
  test::EnableRecord(image_, 0, in, out);
  ASSERT_TRUE(Initialize());
  server_.Watcher()->Stop();  // every event from here on is lost
  for (int i = 0; i < 1000; ++i) test::WriteFile(in + "/f" + std::to_string(i) + ".tsd");
  server_.RescanFolder(W(in));
  ASSERT_TRUE(test::WaitFor([&] { return server_.TaskFiles()->TaskListSize(0) == 1000; }));
  // The count is already 1000 here, so waiting for it again would succeed at once; IsIdle() is
  // awaited instead, to let the second scan finish before the counts are compared.
  server_.RescanFolder(W(in));
  ASSERT_TRUE(test::WaitFor([&] { return server_.TaskFiles()->IsIdle(); }));
  EXPECT_EQ(server_.TaskFiles()->TaskListSize(0), 1000u) << "a second scan adds nothing";
  EXPECT_EQ(server_.TaskFiles()->EntryCount(), 1000u);
}

TEST_F(PrintServerTest, StartupScanRestoresAndReportsNew) {
  const std::string in = Folder("in"), out = Folder("out");
  test::EnableRecord(image_, 0, in, out);
  test::WriteFile(in + "/waiting.tsd");
  test::WriteFile(in + "/done.tsd");
  test::WriteFile(in + "/new.tsd");
  std::vector<SPSFileEntry> entries;
  ListFolderFiles(W(in), entries);
  ASSERT_EQ(entries.size(), 3u);
  // The indexes rely on the listing being in name order: done, new, waiting. new.tsd at index 1 is
  // left out of the cache file, so that the scan meets it as unknown.
  entries[0].SetState(0, kTaskStateDone);    // done.tsd
  entries[2].SetState(0, kTaskStateInTask);  // waiting.tsd
  const std::vector<uint8_t> list = ComposeCacheBytes({entries[0], entries[2]});
  std::ofstream(in + "/~apcache.apc", std::ios::binary).write(reinterpret_cast<const char*>(list.data()), list.size());
  ASSERT_TRUE(Initialize());
  server_.StartupScan();
  ASSERT_TRUE(
      test::WaitFor([&] { return server_.TaskFiles()->IsIdle() && server_.TaskFiles()->TaskListSize(0) == 2; }));
  // done.tsd is not queued again, while the file that was in a task when the list was saved is,
  // together with the unknown one.
  std::vector<std::string> names;
  for (SPSFileEntry* e : server_.TaskFiles()->TakeWaiting(0)) names.push_back(N(NameOfPath(e->Path())));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"new.tsd", "waiting.tsd"}));
}

TEST_F(PrintServerTest, ResetDeletesTheListsOfEveryRecordsFolder) {
  const std::string a = Folder("A"), b = Folder("B"), out = Folder("out");
  test::EnableRecord(image_, 0, a, out);
  test::EnableRecord(image_, 1, a, out);
  SetFieldText(image_.tasks[2].SearchFolder, W(b).view());  // off, but its list goes too
  SetFieldText(image_.tasks[3].SearchFolder, W(base_ + "/missing").view());
  ASSERT_TRUE(Initialize());
  // Written after start-up, so that their disappearance can be put down to the reset.
  test::WriteFile(a + "/~apcache.apc");
  test::WriteFile(b + "/~apcache.apc");
  test::WriteFile(a + "/data.tsd");
  EXPECT_TRUE(server_.ResetCaches());
  EXPECT_FALSE(fs::exists(a + "/~apcache.apc"));
  EXPECT_FALSE(fs::exists(b + "/~apcache.apc"));
  EXPECT_TRUE(fs::exists(a + "/data.tsd"));
  EXPECT_TRUE(server_.ResetCaches()) << "nothing left to delete";
}

// Mode 0300 lets the owner write and enter the folder but not list it, 0500 list and enter but not
// write. The search folder's error is the older record, at index 1, so that folder is checked
// before the output folder.
TEST_F(PrintServerTest, ReadAccessIsCheckedForTheUserTheServiceRunsAs) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser passes every access check";
  const std::string in = Folder("in"), out = Folder("out");
  ::chmod(in.c_str(), 0300);
  ::chmod(out.c_str(), 0500);
  test::EnableRecord(image_, 0, in, out);
  ASSERT_TRUE(Initialize());
  const std::vector<SAPTaskErrorLog> records = server_.ErrorRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].result, kErrorSearch);
  EXPECT_EQ(records[0].result, kErrorOutput);
  ::chmod(in.c_str(), 0700);
  ::chmod(out.c_str(), 0700);
}

}  // namespace
}  // namespace ost
