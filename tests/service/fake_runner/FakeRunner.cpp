// A stand-in for the runner, for the print service's tests: started with "/APC=<task file>", it
// edits the task file as a script says and ends with the scripted exit code.
//
// The script is the file named by FAKE_RUNNER_SCRIPT, one rule per line, "<file name> <action>":
//   a.tsd result 1    status 2, then result 1 and status 3 (the default is result 0)
//   b.tsd die         status 2, then the runner kills itself
//   c.tsd hang        status 2, then the runner sleeps until it is killed
//   d.tsd skip        the file is left at status 1
//   g.tsd wait        the file is left at status 1, and the runner sleeps until it is killed
//   e.tsd reserve     status 2, an empty "<FAKE_RUNNER_OUTPUT>/e.pdf" made and named in the
//                     task's output list, then the runner sleeps until it is killed (it was
//                     writing)
//   f.tsd wrote       status 3 and result 0, then the runner sleeps until it is killed (it had
//                     finished when the service went)
//   * truncate        the task file is cut after the record before anything else
//   * exit 3          the exit code (0 by default)
// "*" as the file name matches every file. FAKE_RUNNER_LOG names a file to which the path of
// every file reached is appended, FAKE_RUNNER_COPY one that receives a copy of the task file.
// The task file layout: count at 2276, then per file 528 bytes from 2280 (path UTF-16[260],
// status u32, result i32), little-endian.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rule {
  std::string name, action;
  int value = 0;
};

std::vector<Rule> ReadScript() {
  std::vector<Rule> rules;
  const char* path = std::getenv("FAKE_RUNNER_SCRIPT");
  if (!path) return rules;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Rule r;
    if (words >> r.name >> r.action) {
      words >> r.value;
      rules.push_back(r);
    }
  }
  return rules;
}

const Rule* Find(const std::vector<Rule>& rules, const std::string& name, const std::string& action = "") {
  for (const auto& r : rules)
    if ((r.name == name || r.name == "*") &&
        (action.empty() ? r.action != "exit" && r.action != "truncate" : r.action == action))
      return &r;
  return nullptr;
}

std::string Utf8OfUtf16(const uint8_t* p, size_t units) {
  std::string out;
  for (size_t i = 0; i < units; ++i) {
    uint32_t c = p[2 * i] | (p[2 * i + 1] << 8);
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
      const uint32_t low = p[2 * i + 2] | (p[2 * i + 3] << 8);
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      ++i;
    }
    if (c < 0x80)
      out += static_cast<char>(c);
    else if (c < 0x800)
      out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
      out += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    else
      out += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  }
  return out;
}

void Put32(int fd, off_t at, uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  (void)!pwrite(fd, b, 4, at);
}

}  // namespace

int main(int argc, char** argv) {
  std::string taskFile;
  for (int i = 1; i < argc; ++i)
    if (strncasecmp(argv[i], "/APC=", 5) == 0) taskFile = argv[i] + 5;
  if (taskFile.empty()) return 2;
  const int fd = open(taskFile.c_str(), O_RDWR);
  if (fd < 0) return 2;
  if (const char* copy = std::getenv("FAKE_RUNNER_COPY")) {
    std::ifstream in(taskFile, std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
  }
  const std::vector<Rule> rules = ReadScript();
  if (Find(rules, "*", "truncate")) {
    (void)!ftruncate(fd, 2278);
    close(fd);
    return 0;
  }
  uint8_t countBytes[4] = {};
  uint32_t count = 0;
  if (pread(fd, countBytes, 4, 2276) == 4)
    count = countBytes[0] | (countBytes[1] << 8) | (countBytes[2] << 16) | (countBytes[3] << 24);
  for (uint32_t i = 0; i < count; ++i) {
    const off_t at = 2280 + 528 * static_cast<off_t>(i);
    uint8_t path[520];
    if (pread(fd, path, sizeof path, at) != static_cast<ssize_t>(sizeof path)) break;
    const std::string file = Utf8OfUtf16(path, 260);
    const std::string name = file.substr(file.find_last_of('/') + 1);
    const Rule* rule = Find(rules, name);
    if (const char* log = std::getenv("FAKE_RUNNER_LOG")) {
      std::ofstream out(log, std::ios::app);
      out << file << "\n";
    }
    if (rule && rule->action == "skip") continue;
    if (rule && rule->action == "wait")
      for (;;) pause();
    Put32(fd, at + 520, 2);
    if (rule && rule->action == "die") raise(SIGKILL);
    if (rule && rule->action == "hang")
      for (;;) pause();
    if (rule && rule->action == "reserve") {
      const char* folder = std::getenv("FAKE_RUNNER_OUTPUT");
      const std::string stem = name.substr(0, name.rfind('.'));
      const std::string output = std::string(folder ? folder : "/nonexistent") + "/" + stem + ".pdf";
      const int made = open(output.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (made >= 0) close(made);
      const std::string list = taskFile.substr(0, taskFile.size() - 4) + ".out";
      std::ofstream(list, std::ios::binary | std::ios::app) << i << ":" << output << '\0';
      for (;;) pause();
    }
    if (rule && rule->action == "wrote") {
      Put32(fd, at + 524, 0);
      Put32(fd, at + 520, 3);
      for (;;) pause();
    }
    Put32(fd, at + 524, static_cast<uint32_t>(rule && rule->action == "result" ? rule->value : 0));
    Put32(fd, at + 520, 3);
  }
  close(fd);
  const Rule* exitRule = Find(rules, "*", "exit");
  return exitRule ? exitRule->value : 0;
}
