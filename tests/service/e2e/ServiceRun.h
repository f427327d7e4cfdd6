// The print service program from the outside, for the end-to-end tests: a fresh root for
// OSTREVAN_ROOT with the program and the fake runner copied into it, the program run in the
// foreground (or with any switches) as an unprivileged user, and its log, standard output and
// standard error read back.
//
// When the tests run as root the program runs as nobody (with CAP_LEASE, as its unit gives
// it): everything it reads is copied below the root and given to nobody, including the
// suppression files the sanitizers' options name, so the tests never depend on the rights of
// the checkout or of the folders above it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/service/ServiceTestSupport.h"
#include "tests/support/process/ChildProcess.h"
#include "zezadurar/SettingFile.h"

namespace ost::test {

namespace fs = std::filesystem;

inline constexpr uid_t kServiceUid = 65534;  // nobody
inline constexpr gid_t kServiceGid = 65534;  // nogroup

inline bool RunAsRoot() { return ::geteuid() == 0; }

// The whole file, empty when it cannot be read. A file under /proc of a process that ends
// between the open and the read fails the read, which a stream's buffer throws for under an
// iterator.
inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  try {
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// A folder for the runs that nobody can reach: the test's temporary folder when every folder
// above it lets others pass, else /tmp (a checkout or a temporary folder inside a folder of
// mode 0700 would shut the service's user out).
inline std::string ReachableTempFolder() {
  const std::string wanted = ::testing::TempDir();
  if (!RunAsRoot()) return wanted;
  std::error_code ignored;
  for (fs::path p = fs::weakly_canonical(wanted, ignored); !p.empty(); p = p.parent_path()) {
    struct stat st;
    if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return "/tmp/";
    if (p == p.root_path()) break;
  }
  return wanted;
}

// What a program run to its end left.
struct SProgramRun {
  int exitCode = -1;  // 128 + the signal when a signal ended it
  std::string out, err;
};

class ServiceRun {
 public:
  // `makeFolders`: the shared data folder and its Config folder exist from the start. `tag` goes
  // into the name of the root (and so of every folder below it).
  explicit ServiceRun(bool makeFolders = true, const std::string& tag = "") {
    std::string pattern = ReachableTempFolder() + "e2e" + tag + "_XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    base_ = fs::canonical(pattern).string();
    shared_ = base_ + "/common/Tarvesko/Ostrevan";
    if (makeFolders) fs::create_directories(shared_ + "/Config");
    fs::create_directories(base_ + "/bin");
    fs::create_directories(base_ + "/tmp");
    fs::copy_file(SERVICE_PROGRAM_PATH, base_ + "/bin/OstPrintService");
    fs::copy_file(FAKE_RUNNER_PATH, base_ + "/bin/OstZezaDurar");
    WriteFile(base_ + "/script", "");
    WriteFile(base_ + "/reached", "");
    CopySanitizerFiles();
    ok_ = true;
  }
  ~ServiceRun() {
    // The service, and the runner it started or an earlier run left (its own process group).
    service_.Stop(SIGKILL, 0);
    std::error_code ignored;
    if (!base_.empty()) fs::remove_all(base_, ignored);
    if (!sanitizerFolder_.empty()) fs::remove_all(sanitizerFolder_, ignored);
  }
  ServiceRun(const ServiceRun&) = delete;
  ServiceRun& operator=(const ServiceRun&) = delete;

  const std::string& base() const { return base_; }
  const std::string& shared() const { return shared_; }
  std::string program() const { return base_ + "/bin/OstPrintService"; }
  std::string settingFile() const { return shared_ + "/Config/~default.vop"; }
  std::string Folder(const std::string& name) {
    fs::create_directories(base_ + "/" + name);
    return base_ + "/" + name;
  }
  void Script(const std::string& text) { WriteFile(base_ + "/script", text); }
  void WriteSettings(const SAPSettingImage& image) { ASSERT_TRUE(WriteSettingFile(W(settingFile()), image)); }
  // A variable the program gets beside OSTREVAN_ROOT and the runner's.
  void SetEnvironment(const std::string& name, const std::string& value) { extraEnvironment_[name] = value; }

  // Everything below the root belongs to the service's user.
  void GiveToService() {
    if (!RunAsRoot()) return;
    ::chown(base_.c_str(), kServiceUid, kServiceGid);
    for (const auto& e : fs::recursive_directory_iterator(base_)) ::lchown(e.path().c_str(), kServiceUid, kServiceGid);
  }

  // Starts the program in the foreground ("-f"), its standard error going to a file.
  void Start() {
    GiveToService();
    Spawn(service_, {"-f"}, "", base_ + "/stderr");
  }
  // Runs the program with `arguments` to its end and answers what it said.
  SProgramRun Run(const std::vector<std::string>& arguments) {
    GiveToService();
    SProgramRun run;
    const std::string out = base_ + "/run.out", err = base_ + "/run.err";
    ChildProcess program;
    Spawn(program, arguments, out, err);
    run.exitCode = program.Wait();
    run.out = ReadWhole(out);
    run.err = ReadWhole(err);
    return run;
  }
  // Sends the signal and waits for the program; answers its exit status (-1 when none ran).
  int Stop(int signal = SIGTERM) {
    if (service_.pid() <= 0) return -1;
    service_.Signal(signal);
    return Wait();
  }
  int Wait() { return service_.Wait(); }
  bool Running() const { return service_.pid() > 0; }

  std::string Log() const { return ReadLogText(shared_ + "/Log"); }
  // What the foreground run wrote to standard error.
  std::string Stderr() const { return ReadWhole(base_ + "/stderr"); }
  bool WaitLog(const std::string& text, int seconds = 60, size_t times = 1) const {
    return WaitFor([&] { return Count(Log(), text) >= times; }, seconds);
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  // How often the runner reached each file (by name).
  std::map<std::string, int> Reached() const {
    std::map<std::string, int> counts;
    std::ifstream in(base_ + "/reached");
    for (std::string line; std::getline(in, line);) ++counts[line.substr(line.rfind('/') + 1)];
    return counts;
  }
  size_t ReachedCount() const {
    size_t n = 0;
    for (const auto& [name, count] : Reached()) n += count;
    return n;
  }
  // The protocol client's answer to a command, as JSON text.
  std::string Ask(int command) const {
    const std::string line = std::string("/usr/bin/python3 ") + PROTOCOL_CLIENT_PATH + " '" + shared_ +
                             "/Config/OstPrintServer.ini' " + std::to_string(command);
    FILE* pipe = ::popen(line.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
  }
  bool ok() const { return ok_; }

 private:
  // The sanitizers read their suppression files when the program starts: copies below the
  // root, named in the options the program gets, so that nobody can read them.
  // The sanitizers read these options split at ':' and blanks: a root whose name holds a quote or
  // a line break (a test's own) gets its copies in a folder of a plain name beside it.
  std::string SanitizerFolder() {
    if (base_.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/._-") == std::string::npos)
      return base_ + "/bin";
    if (sanitizerFolder_.empty()) {
      std::string pattern = ReachableTempFolder() + "e2e_sanitizers_XXXXXX";
      if (::mkdtemp(pattern.data())) {
        sanitizerFolder_ = pattern;
        ::chmod(pattern.c_str(), 0755);
      }
    }
    return sanitizerFolder_;
  }
  void CopySanitizerFiles() {
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
      const char* value = std::getenv(name);
      if (!value || !*value) continue;
      std::string options;
      std::stringstream parts(value);
      for (std::string part; std::getline(parts, part, ':');) {
        const std::string key = "suppressions=";
        if (part.rfind(key, 0) == 0) {
          const std::string copy = SanitizerFolder() + "/" + name + ".supp";
          std::error_code ignored;
          fs::copy_file(part.substr(key.size()), copy, fs::copy_options::overwrite_existing, ignored);
          part = key + copy;
        }
        options += (options.empty() ? "" : ":") + part;
      }
      extraEnvironment_[name] = options;
    }
  }

  // Starts the program as the service's user; empty `out` keeps the test's standard output.
  void Spawn(ChildProcess& child, const std::vector<std::string>& arguments, const std::string& out,
             const std::string& err) {
    std::vector<std::string> argv;
    if (RunAsRoot())
      argv = {"/usr/bin/setpriv",
              "--reuid=65534",
              "--regid=65534",
              "--clear-groups",
              "--inh-caps=+lease",
              "--ambient-caps=+lease",
              "--"};
    argv.push_back(program());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    child.Start(argv, [&] {
      ::setenv("OSTREVAN_ROOT", base_.c_str(), 1);
      // Temporary files of its own: the test's TMPDIR may be one the service's user cannot write.
      ::setenv("TMPDIR", (base_ + "/tmp").c_str(), 1);
      ::setenv("FAKE_RUNNER_SCRIPT", (base_ + "/script").c_str(), 1);
      ::setenv("FAKE_RUNNER_LOG", (base_ + "/reached").c_str(), 1);
      ::unsetenv("FAKE_RUNNER_COPY");
      ::unsetenv("NOTIFY_SOCKET");
      for (const auto& [name, value] : extraEnvironment_) ::setenv(name.c_str(), value.c_str(), 1);
      if (!out.empty()) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) ::dup2(fd, 1);
      }
      const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) ::dup2(fd, 2);
      if (::chdir("/") != 0) ::_exit(126);
    });
  }

  bool ok_ = false;
  std::string base_, shared_, sanitizerFolder_;
  std::map<std::string, std::string> extraEnvironment_;
  ChildProcess service_;
};

}  // namespace ost::test
