/*
 * Runs print and convert tasks against a scripted fake runner and checks the file states, results,
 * copies and log lines that follow. Typically a test writes a script, makes a data file with
 * Entry() and hands it to a CPSPrtCvtTask, whose Run() writes a task file, starts the runner and
 * reads the task file back. That file stays until DeleteTaskFile() is called. The last test puts
 * the task manager and the file lists around such tasks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/ByteOrder.h"
#include "service/CacheFileManager.h"
#include "service/ErrorLogManager.h"
#include "service/PrtCvtTask.h"
#include "service/TaskFileManager.h"
#include "service/TaskManager.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::N;
using test::W;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RunnerTest : public ::testing::Test {
 protected:
  // The environment variables point the fake runner at this test's own script, log and copy, so
  // they are set anew for each test.
  void SetUp() override {
    ASSERT_TRUE(root_.ok());
    data_ = root_.path() + "/data";
    out_ = root_.path() + "/out";
    fs::create_directories(data_);
    fs::create_directories(out_);
    context_.workFolder = W(root_.path() + "/Temp");
    context_.runnerPath = W(FAKE_RUNNER_PATH);
    context_.runnerTimeLimitMs = 20000;
    ::setenv("FAKE_RUNNER_SCRIPT", (root_.path() + "/script").c_str(), 1);
    ::setenv("FAKE_RUNNER_LOG", (root_.path() + "/reached").c_str(), 1);
    ::setenv("FAKE_RUNNER_COPY", (root_.path() + "/copy.apt").c_str(), 1);
    record_ = test::DefaultImage().tasks[0];
    record_.TaskType = kTaskTypePrint;
    SetFieldText(record_.SearchFolder, W(data_).view());
    SetFieldText(record_.OutputFolder, W(out_).view());
  }
  // A line names a file, or * for the run as a whole, and what the runner does with it, such as
  // "a.tsd result 1" or "* exit 1". With an empty script the file succeeds.
  void Script(const std::string& text) { test::WriteFile(root_.path() + "/script", text); }
  // The entry is marked as in a task first, so that a different state afterwards is the work of
  // Run(). The task is given a plain pointer to the entry, which therefore has to outlive it.
  std::unique_ptr<CPSPrtCvtTask> Task(SPSFileEntry& entry, uint8_t saveAction = kSaveActionOff) {
    entry.SetState(record_.TaskIndex, kTaskStateInTask);
    return std::make_unique<CPSPrtCvtTask>(context_, 1033, saveAction, record_, std::vector<SPSFileEntry*>{&entry});
  }
  SPSFileEntry Entry(const std::string& name) {
    test::WriteFile(data_ + "/" + name, "content of " + name);
    SPSFileEntry e;
    MakeFileEntry(W(data_ + "/" + name), e);
    return e;
  }
  std::string Log() {
    CLSLogSystem::Instance().Close();
    return test::ReadLogText(root_.path() + "/Log");
  }

  test::TempFolder root_{"runner"};
  std::string data_, out_;
  STaskContext context_;
  SAPTaskSetting record_;
};

TEST_F(RunnerTest, TheTaskFileTheRunnerGets) {
  Script("");
  SPSFileEntry e = Entry("a.tsd");
  auto task = Task(e);
  ASSERT_TRUE(task->Run());
  const std::string bytes = ReadText(root_.path() + "/copy.apt");
  // 4 bytes for the 1033 passed to the task, 2272 for the record, 4 for the number of files, then
  // for the one file 520 for a path of 260 UTF-16 units and two 4-byte values: 2808 together.
  ASSERT_EQ(bytes.size(), 2808u);
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  EXPECT_EQ(LoadLE32(b), 1033u);
  ByteWriter record;
  SerializeTaskSetting(record_, record);
  EXPECT_EQ(std::string(bytes, 4, 2272), std::string(record.buffer().begin(), record.buffer().end()));
  EXPECT_EQ(LoadLE32(b + 2276), 1u);
  const std::u16string path = Utf8ToUtf16(data_ + "/a.tsd");
  for (size_t i = 0; i < 260; ++i) ASSERT_EQ(LoadLE16(b + 2280 + 2 * i), i < path.size() ? path[i] : 0) << i;
  EXPECT_EQ(LoadLE32(b + 2800), 1u);
  // -1 marks a file without a result yet, the same value Results() gives for a file the runner
  // skipped.
  EXPECT_EQ(static_cast<int32_t>(LoadLE32(b + 2804)), -1);
  // Kept until the task manager saved the processed-file list, then deleted.
  EXPECT_TRUE(fs::exists(N(task->TaskFilePath())));
  task->DeleteTaskFile();
  EXPECT_TRUE(fs::is_empty(root_.path() + "/Temp/~Task files")) << "the task file is deleted";
}

TEST_F(RunnerTest, WhatTheRunnerReportsDecidesEachFile) {
  struct Case {
    const char* what;
    const char* script;
    uint8_t state;
    int32_t result;
    const char* logged;  // nullptr: nothing at level E
  };
  // The file's own result counts before the runner's exit code: with exit 1 after a finished file,
  // the file stays done. Code 8 stands in when the runner ended within the file, by itself or
  // stopped; a file it did not reach goes back to waiting with -1.
  const Case cases[] = {
      {"done", "", kTaskStateDone, 0, nullptr},
      {"print failed", "a.tsd result 1\n", kTaskStateFailed, 1,
       "\tE\tFail executing Print. task no = 0, file = DATA/a.tsd, code = 1\r\n"},
      {"ends with code 1 after the file was done", "* exit 1\n", kTaskStateDone, 0,
       "\tE\tExit OstZezaDurar.exe. code = 1\r\n"},
      {"dies inside the file", "a.tsd die\n", kTaskStateFailed, 8, "code = 8\r\n"},
      {"never reaches the file", "a.tsd skip\n", kTaskStateWaiting, -1, nullptr},
      {"hangs and is stopped", "a.tsd hang\n", kTaskStateFailed, 8,
       "\tE\tOstZezaDurar.exe did not end within 0 seconds and was stopped.\r\n"},
  };
  for (const auto& c : cases) {
    test::ScopedLog log(root_.path());
    Script(c.script);
    // The limit is cut to 300 ms for the hanging runner alone. The log gives whole seconds, 300 /
    // 1000 = 0, hence the "within 0 seconds" expected above.
    context_.runnerTimeLimitMs = std::string(c.script).find("hang") != std::string::npos ? 300 : 20000;
    SPSFileEntry e = Entry("a.tsd");
    auto task = Task(e);
    task->Run();
    EXPECT_EQ(e.State(0), c.state) << c.what;
    EXPECT_EQ(task->Results()[0], c.result) << c.what;
    std::string text = Log();
    const std::string data = data_ + "/";
    // The temporary path differs from run to run, so it is swapped for DATA/ to match the fixed
    // texts of the table. The search ends because the replacement does not contain the path.
    for (size_t at; (at = text.find(data)) != std::string::npos;) text.replace(at, data.size(), "DATA/");
    EXPECT_NE(text.find("\tM\tStart executing Print. task no = 0\r\n"), std::string::npos) << c.what;
    EXPECT_NE(text.find("\tM\tFinish executing Print. task no = 0\r\n"), std::string::npos) << c.what;
    if (c.logged)
      EXPECT_NE(text.find(c.logged), std::string::npos) << c.what << "\n" << text;
    else
      EXPECT_EQ(text.find("\tE\t"), std::string::npos) << c.what << "\n" << text;
    task->DeleteTaskFile();
    EXPECT_TRUE(fs::is_empty(root_.path() + "/Temp/~Task files")) << c.what;
    // Without this, lines logged by one case could satisfy or spoil the checks of the next.
    fs::remove_all(root_.path() + "/Log");
  }
}

TEST_F(RunnerTest, TaskFilesThatCannotBeWrittenOrReadBack) {
  // The task file folder cannot be made: the file waits for the next check, nothing runs.
  test::WriteFile(root_.path() + "/Temp", "a file in the way");
  SPSFileEntry e = Entry("a.tsd");
  Script("");
  auto task = Task(e);
  task->Run();
  EXPECT_EQ(e.State(0), kTaskStateWaiting);
  EXPECT_EQ(task->TaskResult(), 8);
  // peek() gives end of file for a missing file as well as for an empty one; either way the runner
  // has reached nothing.
  EXPECT_TRUE(std::ifstream(root_.path() + "/reached").peek() == std::ifstream::traits_type::eof());
  fs::remove(root_.path() + "/Temp");
  // The runner leaves a short task file: what was not read stays in its task.
  Script("* truncate\n");
  SPSFileEntry f = Entry("b.tsd");
  auto cut = Task(f);
  cut->Run();
  // Unlike in the first half, the runner did start here, so what became of the file is unknown and
  // it is not put back to waiting.
  EXPECT_EQ(f.State(0), kTaskStateInTask);
  EXPECT_EQ(cut->Results()[0], -1);
  EXPECT_EQ(cut->TaskResult(), 8);
  cut->DeleteTaskFile();
  EXPECT_TRUE(fs::is_empty(root_.path() + "/Temp/~Task files")) << "deleted after a failed read too";
}

TEST_F(RunnerTest, AFailedCopyIsLoggedAndTheFileStaysDone) {
  test::ScopedLog log(root_.path());
  Script("");
  fs::remove_all(out_);
  SPSFileEntry e = Entry("a.tsd");
  Task(e, kSaveActionMove)->Run();
  EXPECT_EQ(e.State(0), kTaskStateDone);
  EXPECT_NE(Log().find("\tE\tFailed to copy file a.tsd from " + data_ + " to  " + out_ + "\r\n"), std::string::npos);
}

// The output folder is the search folder itself, a link to it, or the target name a link to the
// data file: no copy is made (it would replace the data file with a new one that runs again),
// nothing is logged as failed, and "File Move" is told that no copy was made.
TEST_F(RunnerTest, ACopyOntoTheFileItselfIsNotMadeAndTheFileStays) {
  test::ScopedLog log(root_.path());
  Script("");
  const std::string linked = root_.path() + "/linked";
  fs::create_directory_symlink(data_, linked);
  const std::string viaLink = root_.path() + "/via-link";
  fs::create_directories(viaLink);
  fs::create_symlink(data_ + "/a.tsd", viaLink + "/a.tsd");
  for (const std::string& output : {data_, data_ + "/", linked, viaLink}) {
    SCOPED_TRACE(output);
    SetFieldText(record_.OutputFolder, W(output).view());
    SPSFileEntry e = Entry("a.tsd");
    struct stat before, after;
    ASSERT_EQ(::stat((data_ + "/a.tsd").c_str(), &before), 0);
    EXPECT_EQ(CopyFileIntoFolder(W(data_ + "/a.tsd"), W(output)), CopyResult::kSameFile);
    Task(e, kSaveActionMove)->Run();
    EXPECT_EQ(e.State(0), kTaskStateDone);
    EXPECT_FALSE(e.CopiedAway());
    ASSERT_EQ(::stat((data_ + "/a.tsd").c_str(), &after), 0);
    // A copy would have the same content, so the inode number is what shows whether the file was
    // replaced.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the data file is the same file";
    EXPECT_EQ(ReadText(data_ + "/a.tsd"), "content of a.tsd");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(data_), {}), 1) << "no temporary file either";
  EXPECT_EQ(Log().find("Failed to copy"), std::string::npos);
  SetFieldText(record_.OutputFolder, W(out_).view());
  // The counter-check: into a different folder the copy is made and CopiedAway() turns true, so
  // the false above depends on the folder.
  SPSFileEntry moved = Entry("b.tsd");
  Task(moved, kSaveActionMove)->Run();
  EXPECT_TRUE(moved.CopiedAway()) << "a copy made and checked";
}

TEST_F(RunnerTest, AMissingRunnerLeavesTheFileWaiting) {
  test::ScopedLog log(root_.path());
  context_.runnerPath = W(root_.path() + "/OstZezaDurar");
  record_.TaskType = 3;
  SPSFileEntry e = Entry("a.tsd");
  auto task = Task(e);
  task->Run();
  EXPECT_EQ(e.State(0), kTaskStateWaiting);
  EXPECT_EQ(task->Results()[0], -1);
  const std::string text = Log();
  // Code 2 is ENOENT, since the path set above names no file. Nothing was run, so the file keeps
  // waiting and carries no result.
  EXPECT_NE(text.find("\tE\tFail to create process OstZezaDurar.exe. code = 2\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tM\tStart executing . task no = 0\r\n"), std::string::npos) << "no name for type 3";
}

TEST_F(RunnerTest, CopyIntoTheOutputFolderReplacesAnOlderCopy) {
  Script("");
  test::WriteFile(out_ + "/a.tsd", "older copy");
  SPSFileEntry e = Entry("a.tsd");
  auto task = Task(e, kSaveActionCopy);
  task->Run();
  EXPECT_EQ(ReadText(out_ + "/a.tsd"), "content of a.tsd");
  EXPECT_TRUE(fs::exists(data_ + "/a.tsd"));
  // A link in the output folder is replaced, not written through.
  test::WriteFile(root_.path() + "/elsewhere", "precious");
  // If the copy were written through the link, "precious" would be overwritten in a file outside
  // the output folder. The link itself has to give way to a regular file.
  fs::remove(out_ + "/a.tsd");
  fs::create_symlink(root_.path() + "/elsewhere", out_ + "/a.tsd");
  SPSFileEntry again = Entry("a.tsd");
  Task(again, kSaveActionCopy)->Run();
  EXPECT_EQ(ReadText(root_.path() + "/elsewhere"), "precious");
  EXPECT_FALSE(fs::is_symlink(out_ + "/a.tsd"));
  // A failed file is not copied.
  Script("b.tsd result 1\n");
  SPSFileEntry f = Entry("b.tsd");
  Task(f, kSaveActionCopy)->Run();
  EXPECT_FALSE(fs::exists(out_ + "/b.tsd"));
}

TEST_F(RunnerTest, TasksRunOneAfterAnotherAndRecordTheirFailures) {
  Script("b.tsd result 4\nc.tsd result 6\n");
  SAPSettingImage image = test::DefaultImage();
  const std::string folder = N(NormalizeFolderPath(W(data_)));
  test::EnableRecord(image, 0, folder, out_);
  test::EnableRecord(image, 1, folder, out_);
  image.tasks[1].FileKind = kFileKindData;
  SWatchedSettings watched;
  watched.image = &image;
  watched.searchFolders[0] = watched.searchFolders[1] = W(folder);
  CPSErrorLogManager errors;
  CPSCacheFileManager cache;
  CPSTaskFileManager files(watched, &errors);
  CPSTaskManager tasks(image, watched.searchFolders, context_, errors, cache, files);
  for (const char* name : {"a.tsd", "b.tsd", "c.tsd"}) {
    test::WriteFile(folder + "/" + name);
    files.AddFile(W(folder), W(folder + "/" + name), kFileAdded);
  }
  // The added files are worked off in the background, so the test waits until they are all listed;
  // tasks created earlier could miss some of them.
  ASSERT_TRUE(test::WaitFor([&] { return files.IsIdle() && files.TaskListSize(1) == 3; }));
  tasks.CreateTasks();
  EXPECT_TRUE(tasks.HasTasks());
  ASSERT_TRUE(test::WaitFor([&] { return !tasks.HasTasks(); }));
  // Record 0's three tasks, then record 1's, each in the order of its list.
  std::vector<std::string> reached;
  std::ifstream in(root_.path() + "/reached");
  for (std::string line; std::getline(in, line);) reached.push_back(line.substr(line.rfind('/') + 1));
  EXPECT_EQ(reached, (std::vector<std::string>{"a.tsd", "b.tsd", "c.tsd", "a.tsd", "b.tsd", "c.tsd"}));
  // Newest first, with b failing with 4 and c with 6 in both rounds, the order is record 1 c,
  // record 1 b, record 0 c, record 0 b. Hence 6 for record 1 at the front and 4 for record 0 at
  // the end.
  const std::vector<SAPTaskErrorLog> records = errors.Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].taskNo, 1u);
  EXPECT_EQ(records[0].result, 6u);
  EXPECT_EQ(records[3].taskNo, 0u);
  EXPECT_EQ(records[3].result, 4u);
  // The entries are gone once both records are through with them, failed files included. The cache
  // counts files, not tasks: 3, although 6 tasks ran.
  EXPECT_EQ(files.EntryCount(), 0u) << "every file finished";
  EXPECT_EQ(cache.CountOf(W(folder)), 3u);
  tasks.Shutdown();
}

}  // namespace
}  // namespace ost
