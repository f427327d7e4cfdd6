/*
 * Runs a private MIT Kerberos KDC on the loopback address for the life of one object. The
 * constructor checks for the programs, makes a folder and calls Start, which writes the
 * configuration, creates the database, forks the daemon and waits until it accepts connections.
 * The other methods then work on the same folder: principals and policies go through kadmin.local,
 * which opens the database directly and needs no admin server, and LogLines reads the daemon's
 * log. The commands go through Run, whose environment_ prefix points them at this folder's
 * configuration instead of the machine's.
 */
#include "tests/support/TestKdc.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace ost::test {
namespace {

constexpr char kKdc[] = "/usr/sbin/krb5kdc";
constexpr char kKdbUtil[] = "/usr/sbin/kdb5_util";
constexpr char kKadmin[] = "/usr/sbin/kadmin.local";
constexpr char kKlist[] = "/usr/bin/klist";

// Makes one word for the shell. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A port that is free for TCP and UDP both, chosen below the kernel's ephemeral range so that
// the listeners and clients of tests running meanwhile do not take it before the KDC binds it.
uint16_t FreePort() {
  std::mt19937 pick(std::random_device{}());
  for (int attempt = 0; attempt < 200; ++attempt) {
    // Gives 20000 to 31999; Linux's ephemeral ports start at 32768 by default.
    const auto port = static_cast<uint16_t>(20000 + pick() % 12000);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const int tcp = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // TCP and UDP ports are separate spaces, and the KDC listens on one number in both, so both
    // binds must succeed. The sockets are closed before returning, so the port is only likely to
    // be free when the daemon binds it.
    const bool free = bind(tcp, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                      bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(udp);
    close(tcp);
    if (free) return port;
  }
  return 0;
}

// A completed TCP connect is the sign of readiness; no Kerberos request is sent.
bool Accepts(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

}  // namespace

TestKdc::TestKdc(std::string realm) : realm_(std::move(realm)) {
  // Checked before the folder is made, so a machine without the programs gets a clear message and
  // leaves nothing behind to remove.
  for (const char* program : {kKdc, kKdbUtil, kKadmin, kKlist}) {
    if (access(program, X_OK) != 0) {
      error_ = std::string(program) + " is missing (Debian packages krb5-kdc, krb5-admin-server, krb5-user)";
      return;
    }
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "ost-kdc-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error_ = "no temporary folder";
    return;
  }
  folder_ = pattern;
  // Each attempt picks a new port, so losing one to another process between FreePort and the
  // daemon's bind costs an attempt and not the test.
  for (int attempt = 0; attempt < 3 && !ok(); ++attempt) Start();
}

bool TestKdc::Start() {
  port_ = FreePort();
  const std::string kdcConf = folder_ + "/kdc.conf", krb5Conf = folder_ + "/krb5.conf";
  // Preauthentication is on by default for new principals: without it the KDC would not see a
  // wrong password, and there would be no failed attempts to count. The three key types listed are
  // the ones a new principal gets.
  std::ofstream(kdcConf) << "[kdcdefaults]\n"
                         << " kdc_listen = 127.0.0.1:" << port_ << "\n"
                         << " kdc_tcp_listen = 127.0.0.1:" << port_ << "\n"
                         << "[realms]\n"
                         << " " << realm_ << " = {\n"
                         << "  database_name = " << folder_ << "/principal\n"
                         << "  key_stash_file = " << folder_ << "/stash\n"
                         << "  acl_file = " << folder_ << "/kadm5.acl\n"
                         << "  supported_enctypes = aes256-cts:normal aes128-cts:normal arcfour-hmac:normal\n"
                         << "  default_principal_flags = +preauth\n"
                         << "  max_life = 10h\n"
                         << " }\n"
                         << "[logging]\n"
                         << " kdc = FILE:" << folder_ << "/kdc.log\n";
  // The KDC's own profile: RC4 session keys are refused unless allowed.
  std::ofstream(krb5Conf) << "[libdefaults]\n"
                          << " default_realm = " << realm_ << "\n"
                          << " allow_rc4 = true\n"
                          << " dns_lookup_kdc = false\n"
                          << "[realms]\n"
                          << " " << realm_ << " = {\n  kdc = 127.0.0.1:" << port_ << "\n }\n";
  // The trailing space matters: Run puts this text straight before the command, where the shell
  // takes it as variables for that command alone.
  environment_ = "KRB5_CONFIG=" + Quote(krb5Conf) + " KRB5_KDC_PROFILE=" + Quote(kdcConf) + " ";
  // The -s option writes the stash file, so its presence shows that an earlier attempt made the
  // database. A retry then reuses it, as creating it twice would fail. The daemon reads its master
  // key from the stash and does not prompt.
  if (!std::filesystem::exists(folder_ + "/stash") &&
      Run(std::string(kKdbUtil) + " create -s -r " + Quote(realm_) + " -P test-master-key") != 0) {
    error_ = "kdb5_util create failed";
    return false;
  }

  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    // Dies with the test program, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that ends after prctl. If the parent was gone before
    // that, getppid no longer matches the pid taken before the fork, and the child leaves by
    // itself.
    if (getppid() != parent) _exit(1);
    setenv("KRB5_CONFIG", krb5Conf.c_str(), 1);
    setenv("KRB5_KDC_PROFILE", kdcConf.c_str(), 1);
    const int out = open((folder_ + "/krb5kdc.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(out, 1);
    dup2(out, 2);
    // With -n the daemon stays in the foreground, so the forked pid remains the KDC's own and can
    // be waited for and signalled.
    execl(kKdc, "krb5kdc", "-n", "-r", realm_.c_str(), "-P", (folder_ + "/krb5kdc.pid").c_str(), nullptr);
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the test program.
    _exit(127);
  }
  if (child < 0) {
    error_ = "fork failed";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    int status;
    // A daemon that ends early, for example because its port was taken, stops the wait at once
    // instead of using up the 15 seconds.
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (Accepts(port_)) {
      pid_ = child;
      // From here kdc_ holds the process, and the destructor stops it through kdc_.
      kdc_.Adopt(child);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  error_ = "krb5kdc did not start (see " + folder_ + "/krb5kdc.out)";
  return false;
}

TestKdc::~TestKdc() {
  // The daemon goes first, since its database and log lie in the folder removed next.
  kdc_.Stop(SIGTERM, 5000);
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

// Runs the command through the shell, so callers must quote their arguments. Standard error is
// merged into the output, which is handed over even when the command fails. The result is the exit
// status, or -1 when the command could not be started or did not exit normally.
int TestKdc::Run(const std::string& command, std::string* output) const {
  FILE* pipe = popen((environment_ + command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
  const int raw = pclose(pipe);
  if (output) *output = text;
  return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Success needs both exit status 0 and the word "created" in kadmin's output. The query is quoted
// twice: double quotes for kadmin's own parser, then Quote for the shell.
bool TestKdc::AddPrincipal(const std::string& principal, const std::string& password, const std::string& options) {
  std::string output;
  // kadmin's own command line: the password is one word, without quotes of the shell's kind.
  const std::string query = "addprinc -pw \"" + password + "\" " + options + " " + principal;
  return Run(std::string(kKadmin) + " -r " + Quote(realm_) + " -q " + Quote(query), &output) == 0 &&
         output.find("created") != std::string::npos;
}

bool TestKdc::AddPolicy(const std::string& name, const std::string& options) {
  std::string output;
  return Run(std::string(kKadmin) + " -r " + Quote(realm_) + " -q " + Quote("addpol " + options + " " + name),
             &output) == 0 &&
         output.find("rror") == std::string::npos;
}

// Returns -1 when the query fails or the field is absent, which keeps that apart from a true count
// of 0.
int TestKdc::FailedAttempts(const std::string& principal) {
  std::string output;
  if (Run(std::string(kKadmin) + " -r " + Quote(realm_) + " -q " + Quote("getprinc " + principal), &output) != 0)
    return -1;
  static constexpr char kField[] = "Failed password attempts: ";
  const size_t at = output.find(kField);
  return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + sizeof kField - 1);
}

// Maps each key type to its key in hex digits, without the 0x; the map is empty when a command
// fails. ktadd adds to an existing keytab, so the old one is removed first to keep another
// principal's keys out. The -norandkey option exports the keys as they are; without it ktadd would
// set random ones and the password would stop working.
std::map<std::string, std::string> TestKdc::Keys(const std::string& principal) {
  const std::string keytab = folder_ + "/keys.keytab";
  std::error_code ignored;
  std::filesystem::remove(keytab, ignored);
  std::map<std::string, std::string> keys;
  if (Run(std::string(kKadmin) + " -r " + Quote(realm_) + " -q " +
          Quote("ktadd -k " + keytab + " -norandkey " + principal)) != 0)
    return keys;
  std::string listing;
  if (Run(std::string(kKlist) + " -kte -K " + Quote(keytab), &listing) != 0) return keys;
  // "   1 12/19/26 13:04:40 alice@TEST.REALM (aes256-cts-hmac-sha1-96)  (0xf281...)"
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    // The first " (" opens the key type and "(0x" opens the key; lines lacking either, such as the
    // listing's heading, are skipped.
    const size_t open = line.find(" ("), key = line.find("(0x");
    if (open == std::string::npos || key == std::string::npos || key <= open) continue;
    const size_t close = line.find(')', open);
    std::string name = line.substr(open + 2, close - open - 2);
    const size_t colon = name.find(':');  // "DEPRECATED:arcfour-hmac"
    if (colon != std::string::npos) name = name.substr(colon + 1);
    // Skips the three characters of "(0x" and stops before the bracket: with "(0xab12)" at 50 the
    // bracket is at 57, and 57 - 50 - 3 = 4 digits remain.
    keys[name] = line.substr(key + 3, line.find(')', key) - key - 3);
  }
  return keys;
}

// Counts lines, not occurrences, so a line holding the text twice adds one. A log that cannot be
// opened gives 0.
int TestKdc::LogLines(const std::string& text) const {
  std::ifstream log(folder_ + "/kdc.log");
  std::string line;
  int count = 0;
  while (std::getline(log, line)) count += line.find(text) != std::string::npos;
  return count;
}

}  // namespace ost::test
