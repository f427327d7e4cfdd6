// The print service program as an attacker and a busy site meet it: another account racing its
// rewrites in shared folders (mode 0777, no sticky bit), a folder planted under its list's name,
// file names that are not UTF-8, a record whose output folder is its search folder, many files at
// once, and a kill while the runner works (ServiceRun.h runs the program).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ByteOrder.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/service/e2e/ServiceRun.h"
#include "zezadurar/SettingFile.h"

namespace ost {
namespace {

namespace fs = std::filesystem;
using test::kServiceGid;
using test::kServiceUid;
using test::ReadWhole;
using test::RunAsRoot;
using test::ServiceRun;

// Puts a file in place the way a copy does: written beside the folder, then moved in, owned by
// `uid` when the tests run as root.
void DropFile(const std::string& folder, const std::string& name, uid_t uid = kServiceUid, gid_t gid = kServiceGid) {
  const std::string staging = folder + "/../staging-" + std::to_string(::getpid());
  test::WriteFile(staging, "content of " + name);
  if (RunAsRoot()) ::chown(staging.c_str(), uid, gid);
  fs::rename(staging, folder + "/" + name);
}

// One record watching `search`, writing PDF files, with the save action given.
SAPSettingImage OneRecord(const std::string& search, const std::string& output, uint8_t saveAction) {
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, search, output);
  image.header.SaveAction = saveAction;
  return image;
}

// The entry count of a processed-file list (0 when there is none).
uint32_t ListEntries(const std::string& folder) {
  const std::string bytes = ReadWhole(folder + "/~apcache.apc");
  return bytes.size() >= 8 ? LoadLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + 4) : 0;
}

bool WaitIdle(ServiceRun& run) {
  return test::WaitFor([&] { return run.Ask(2).find("\"state\": 2") != std::string::npos; }, 120);
}

// An ordinary account of its own, made with useradd and removed again.
class SecondAccount {
 public:
  SecondAccount() : name_("ostrace" + std::to_string(::getpid() % 100000)) {
    const std::string add =
        "useradd --system --no-create-home --user-group --shell /usr/sbin/nologin " + name_ + " >/dev/null 2>&1";
    if (std::system(add.c_str()) != 0) return;
    if (const passwd* pw = ::getpwnam(name_.c_str())) {
      uid_ = pw->pw_uid;
      gid_ = pw->pw_gid;
      made_ = true;
    }
  }
  ~SecondAccount() {
    if (!made_) return;
    (void)!std::system(("userdel " + name_ + " >/dev/null 2>&1; groupdel " + name_ + " >/dev/null 2>&1").c_str());
  }
  bool made() const { return made_; }
  uid_t uid() const { return uid_; }
  gid_t gid() const { return gid_; }

  // Starts a program as this account.
  pid_t Spawn(std::vector<std::string> argv) const {
    std::vector<std::string> all = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid_),
                                    "--regid=" + std::to_string(gid_), "--clear-groups", "--"};
    all.insert(all.end(), argv.begin(), argv.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<char*> args;
      for (auto& a : all) args.push_back(a.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    return pid;
  }

 private:
  std::string name_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool made_ = false;
};

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Another account swaps the service's temporary files for links to a file only the service may
// write, in the watched folder (the list's rewrites) and in the output folder (the copies), over
// 100 files. Nothing is written through a link, and every copy whose temporary file it took is
// logged as failed; a list save it took is logged as failed too.
TEST(SharedFolder, ARacingAccountGetsNothingWrittenThroughItsLinksAndEveryCopyItTookFails) {
  if (!RunAsRoot()) GTEST_SKIP() << "a second account is made with useradd, which only the superuser may run";
  SecondAccount other;
  ASSERT_TRUE(other.made()) << "useradd failed";
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  const std::string watch = run.Folder("watch"), output = run.Folder("output");
  run.WriteSettings(OneRecord(watch, output, kSaveActionCopy));
  const std::string secret = run.base() + "/secret";
  test::WriteFile(secret, "the service's own");
  const std::string racer = run.base() + "/racer";
  fs::copy_file(RACER_PATH, racer);
  run.GiveToService();
  ::chmod(secret.c_str(), 0600);
  ::chmod(run.base().c_str(), 0711);  // the other account passes through to the shared folders
  ::chmod(racer.c_str(), 0755);
  for (const std::string& shared : {watch, output}) ::chmod(shared.c_str(), 0777);
  const std::string swaps = "/tmp/racer-swaps-" + std::to_string(::getpid()), ready = swaps + ".ready";
  test::WriteFile(swaps, "");
  ::chown(swaps.c_str(), other.uid(), other.gid());
  fs::remove(ready);
  const pid_t racing = other.Spawn({racer, secret, swaps, ready, watch, output});
  ASSERT_TRUE(test::WaitFor([&] { return fs::exists(ready); }, 30));

  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  for (int i = 0; i < 100; ++i) DropFile(watch, "f" + std::to_string(i) + ".tsd", other.uid(), other.gid());
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= 100; }, 300)) << run.ReachedCount();
  ASSERT_TRUE(WaitIdle(run));
  EXPECT_EQ(run.Stop(), 0);
  ::kill(racing, SIGTERM);
  ::waitpid(racing, nullptr, 0);

  EXPECT_EQ(ReadWhole(secret), "the service's own") << "nothing written through a link";
  size_t inWatch = 0, inOutput = 0;
  for (const std::string& path : Lines(swaps)) (path.rfind(output + "/", 0) == 0 ? inOutput : inWatch)++;
  ::testing::Test::RecordProperty("swaps_in_watched_folder", static_cast<int>(inWatch));
  ::testing::Test::RecordProperty("swaps_in_output_folder", static_cast<int>(inOutput));
  const std::string log = run.Log();
  EXPECT_EQ(ServiceRun::Count(log, "\tE\tFailed to copy file "), inOutput) << "swaps in the output folder";
  // A save the racer took fails as "another file took its place", or, when the racer had moved
  // the temporary file aside and not yet put its link there as the service committed, as the
  // temporary file gone (No such file or directory): either way a failed save of the list.
  const size_t failedSaves = ServiceRun::Count(log, "Fail to save the processed-file list " + watch + "/~apcache.apc: ");
  EXPECT_LE(failedSaves, inWatch);
  EXPECT_EQ(failedSaves > 0, inWatch > 0) << log;
  EXPECT_GT(inWatch + inOutput, 0u) << "the racer never won: the test showed nothing";
  // Every copy that was not reported failed is a whole copy, the service's own.
  size_t whole = 0;
  for (int i = 0; i < 100; ++i) {
    const std::string name = "f" + std::to_string(i) + ".tsd";
    struct stat st;
    if (::lstat((output + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    EXPECT_EQ(st.st_uid, RunAsRoot() ? kServiceUid : ::getuid()) << name;
    EXPECT_EQ(ReadWhole(output + "/" + name), "content of " + name);
    ++whole;
  }
  EXPECT_EQ(whole + inOutput, 100u);
  fs::remove(swaps);
  fs::remove(ready);
}

// A folder planted under the list's name in each of two watched folders makes every save fail:
// one log line per folder, however many tasks finish.
TEST(SharedFolder, APlantedFolderAsTheListIsLoggedOncePerFolder) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  const std::string w1 = run.Folder("watch1"), w2 = run.Folder("watch2");
  SAPSettingImage image = test::DefaultImage();
  test::EnableRecord(image, 0, w1, run.Folder("out1"));
  test::EnableRecord(image, 1, w2, run.Folder("out2"));
  run.WriteSettings(image);
  for (const std::string& w : {w1, w2}) fs::create_directory(w + "/~apcache.apc");
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  for (int i = 0; i < 3; ++i)
    for (const std::string& w : {w1, w2}) DropFile(w, "f" + std::to_string(i) + ".tsd");
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= 6; }, 120)) << run.Log();
  ASSERT_TRUE(WaitIdle(run));
  EXPECT_EQ(run.Stop(), 0);
  const std::string log = run.Log();
  for (const std::string& w : {w1, w2})
    EXPECT_EQ(ServiceRun::Count(log, "\tE\tFail to save the processed-file list " + w +
                                         "/~apcache.apc: a folder has its name. code = "),
              1u)
        << log;
}

// A name that is not UTF-8, there at the start or dropped later, is never run: one log line and
// one file error (code 4) each, with its bytes escaped, so two such names stay apart.
TEST(SharedFolder, NamesThatAreNotUtf8AreOneFileErrorEach) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  const std::string watch = run.Folder("watch");
  run.WriteSettings(OneRecord(watch, run.Folder("out"), kSaveActionOff));
  DropFile(watch, "bad\xff.tsd");
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  DropFile(watch, "bad\xfe.tsd");
  DropFile(watch, "good.tsd");
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= 1; })) << run.Log();
  ASSERT_TRUE(WaitIdle(run));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(run.ReachedCount(), 1u) << "only good.tsd runs";
  const std::string errors = run.Ask(3);
  EXPECT_EQ(ServiceRun::Count(errors, "\"code\": 4"), 2u) << errors;
  for (const char* name : {"bad\\\\xff.tsd", "bad\\\\xfe.tsd"})
    EXPECT_EQ(ServiceRun::Count(errors, "\"path\": \"" + watch + "/" + name + "\""), 1u) << errors;
  EXPECT_EQ(run.Stop(), 0);
  const std::string log = run.Log();
  for (const char* name : {"bad\\xff.tsd", "bad\\xfe.tsd"})
    EXPECT_EQ(ServiceRun::Count(log, "not UTF-8 text; the file is not handled: " + watch + "/" + name + "\r\n"), 1u)
        << log;
  EXPECT_EQ(log.find("\xef\xbf\xbd"), std::string::npos) << "no name is logged with replacement characters";
}

// A record whose output folder is its search folder: the file runs once, no copy is made, and
// the list holds one entry; with "File Move" the data file is still there.
TEST(SharedFolder, ARecordCopyingIntoItsOwnSearchFolderRunsEachFileOnce) {
  for (uint8_t action : {kSaveActionCopy, kSaveActionMove}) {
    SCOPED_TRACE(static_cast<int>(action));
    ServiceRun run;
    ASSERT_TRUE(run.ok());
    const std::string watch = run.Folder("watch");
    run.WriteSettings(OneRecord(watch, watch, action));
    run.Start();
    ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
    DropFile(watch, "a.tsd");
    ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= 1; })) << run.Log();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_EQ(run.ReachedCount(), 1u) << run.Log();
    EXPECT_EQ(run.Stop(), 0);
    EXPECT_EQ(ReadWhole(watch + "/a.tsd"), "content of a.tsd");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(watch)) names.insert(e.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"a.tsd", "~apcache.apc"}));
    EXPECT_EQ(ListEntries(watch), 1u);
    EXPECT_EQ(run.Log().find("Failed to copy"), std::string::npos);
  }
}

// Many files at once: the service's rewrites of its list never reach its own log, and no file
// is reported as gone.
TEST(SharedFolder, ManyFilesAtOnceLogNothingOfTheServicesOwnTemporaryFiles) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  const std::string watch = run.Folder("watch");
  run.WriteSettings(OneRecord(watch, run.Folder("out"), kSaveActionOff));
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  constexpr int kFiles = 1000;
  for (int i = 0; i < kFiles; ++i) DropFile(watch, "bulk" + std::to_string(i) + ".tsd");
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= kFiles; }, 300)) << run.ReachedCount();
  ASSERT_TRUE(WaitIdle(run));
  EXPECT_EQ(run.Stop(), 0);
  const std::string log = run.Log();
  EXPECT_EQ(ServiceRun::Count(log, ".~tmp"), 0u);
  EXPECT_EQ(ServiceRun::Count(log, "~apcache.apc"), 0u);
  EXPECT_EQ(ServiceRun::Count(log, "Fail to open file"), 0u);
  EXPECT_EQ(ServiceRun::Count(log, "Fail to reopen file"), 0u);
  EXPECT_EQ(ListEntries(watch), static_cast<uint32_t>(kFiles));
}

// The runner processes (as the superuser sees them) at work on a task file of this run.
std::vector<pid_t> RunnersOf(const ServiceRun& run) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  while (const dirent* d = proc ? ::readdir(proc) : nullptr) {
    const std::string cmdline = ReadWhole(std::string("/proc/") + d->d_name + "/cmdline");
    if (cmdline.find("/APC=" + run.shared()) != std::string::npos) found.push_back(std::atoi(d->d_name));
  }
  if (proc) ::closedir(proc);
  return found;
}

// Ended: gone, or a zombie no one has reaped yet.
bool Ended(pid_t pid) {
  const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
  const size_t paren = stat.rfind(')');
  return stat.empty() || (paren != std::string::npos && stat.size() > paren + 2 && stat[paren + 2] == 'Z');
}

// A SIGKILL of the service while its runner works leaves the runner going (its own process
// group); the next start ends it before the file runs again, so no file runs twice at once.
TEST(SharedFolder, AfterAKillMidTaskTheLeftRunnerEndsBeforeTheFileRunsAgain) {
  ServiceRun run;
  ASSERT_TRUE(run.ok());
  const std::string watch = run.Folder("watch");
  run.WriteSettings(OneRecord(watch, run.Folder("out"), kSaveActionOff));
  run.Script("k.tsd hang\n");
  run.Start();
  ASSERT_TRUE(run.WaitLog("Start-up scan finished.")) << run.Log();
  DropFile(watch, "k.tsd");
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= 1; })) << run.Log();
  EXPECT_EQ(run.Stop(SIGKILL), 128 + SIGKILL);
  const std::vector<pid_t> left = RunnersOf(run);
  ASSERT_EQ(left.size(), 1u) << "the runner outlives the killed service";
  ASSERT_FALSE(Ended(left[0]));

  run.Script("");
  run.Start();
  // The moment the file is reached again, the runner left behind has ended.
  ASSERT_TRUE(test::WaitFor([&] { return run.ReachedCount() >= 2; }, 60)) << run.Log();
  EXPECT_TRUE(Ended(left[0]));
  ASSERT_TRUE(WaitIdle(run));
  EXPECT_EQ(run.Stop(), 0);
  const std::string log = run.Log();
  const size_t ended = log.find("\tM\tEnded the runner left by an earlier start (process " + std::to_string(left[0]));
  EXPECT_NE(ended, std::string::npos) << log;
  EXPECT_LT(ended, log.rfind("Start executing Output. task no = 0")) << log;
  EXPECT_EQ(run.Reached()["k.tsd"], 2);
}

}  // namespace
}  // namespace ost
