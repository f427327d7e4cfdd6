// The viewer's list of its parts' entry points (app/program/StartupEntryPoints.txt) against the
// sources: every Install..., Set...Dialog and Apply... function a header of the viewer's
// libraries declares at namespace scope has a line there, and every line that says where it is
// called names a file that calls it. So a part that only its tests install fails here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ost {
namespace {

namespace fs = std::filesystem;

std::string SourceRoot() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The folders of other programs and of what is no library of the viewer.
bool IsViewerLibraryFolder(const std::string& name) {
  static const std::set<std::string> others = {"tests", "bench", "build",   "cmake",  "scripts",
                                               "resources", "service", "runner", ".git"};
  return others.count(name) == 0 && name.rfind("build", 0) != 0;
}

// Name -> header of every entry point declared at namespace scope (a declaration starts its line:
// members and locals are indented).
std::map<std::string, std::string> DeclaredEntryPoints(const fs::path& root) {
  static const std::regex declaration(
      R"(^[A-Za-z][A-Za-z0-9_:<>&*, ]*[ &*]((?:Install[A-Za-z0-9_]*)|(?:Set[A-Za-z0-9_]*Dialog)|(?:Apply[A-Za-z0-9_]*))\()");
  std::map<std::string, std::string> found;
  for (const auto& top : fs::directory_iterator(root)) {
    if (!top.is_directory() || !IsViewerLibraryFolder(top.path().filename().string())) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      if (!entry.is_regular_file() || entry.path().extension() != ".h") continue;
      std::istringstream lines(ReadText(entry.path()));
      for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, declaration))
          found.emplace(m[1].str(), fs::relative(entry.path(), root).string());
      }
    }
  }
  return found;
}

struct SListLine {
  std::string kind, name, where;
  int number = 0;
};

// Whether `file` calls `name`: an indented line (a statement in a body) naming it before "(".
bool Calls(const std::string& file, const std::string& name) {
  const std::regex call("^[ \\t]+.*\\b" + name + "\\s*\\(");
  std::istringstream lines(file);
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, call)) return true;
  return false;
}

TEST(StartupWiring, EveryEntryPointIsListedAndCalledWhereTheListSays) {
  const fs::path root = SourceRoot();
  const fs::path listPath = root / "app/program/StartupEntryPoints.txt";
  ASSERT_TRUE(fs::exists(listPath)) << listPath;
  std::set<std::string> startFiles;
  std::vector<SListLine> lines;
  std::istringstream text(ReadText(listPath));
  int number = 0;
  for (std::string line; std::getline(text, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    SListLine l;
    l.number = number;
    words >> l.kind;
    if (l.kind == "start") {
      words >> l.where;
      startFiles.insert(l.where);
      continue;
    }
    words >> l.name;
    std::getline(words >> std::ws, l.where);
    EXPECT_TRUE(l.kind == "call" || l.kind == "command" || l.kind == "none") << "line " << number << ": " << line;
    EXPECT_FALSE(l.name.empty() || l.where.empty()) << "line " << number << ": " << line;
    lines.push_back(l);
  }

  const std::map<std::string, std::string> declared = DeclaredEntryPoints(root);
  ASSERT_GT(declared.size(), 20u) << "the headers were not found under " << root;
  std::set<std::string> listed;
  for (const SListLine& l : lines) {
    SCOPED_TRACE("line " + std::to_string(l.number) + ": " + l.name);
    EXPECT_TRUE(listed.insert(l.name).second) << "listed twice";
    EXPECT_TRUE(declared.count(l.name)) << "no header declares it any more";
    if (l.kind == "none") continue;
    if (l.kind == "call") {
      EXPECT_TRUE(startFiles.count(l.where)) << l.where << " is no start-up file";
    } else {
      EXPECT_EQ(l.where.rfind("app/", 0), 0u) << l.where << " is not the viewer's shell";
    }
    const fs::path file = root / l.where;
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(Calls(ReadText(file), l.name)) << l.where << " does not call it";
  }
  for (const auto& [name, header] : declared)
    EXPECT_TRUE(listed.count(name)) << name << " (" << header
                                    << ") is not in app/program/StartupEntryPoints.txt: call it from the "
                                       "viewer's start-up and list it, or list why not";
}

}  // namespace
}  // namespace ost
