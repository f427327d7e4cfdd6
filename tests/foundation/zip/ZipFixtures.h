// Fixtures of the zip tests: scratch folders, folder trees built by code, snapshots of trees to
// compare, and the outside judges (python3's zipfile, unzip) run as processes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace ost::ziptest {

namespace fs = std::filesystem;

// A scratch folder removed with everything in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "ostzip-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    if (made) path_ = made;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

inline std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

inline std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

// Text-like data that deflates well.
inline std::string TextBytes(size_t n, uint32_t seed) {
  static const char* words[] = {"channel ", "alarm ", "12.5 ", "\n", "recorder ", "value=", "0042 "};
  std::mt19937 gen(seed);
  std::string s;
  while (s.size() < n) s += words[gen() % 7];
  s.resize(n);
  return s;
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Every file (with its bytes) and folder (as "<folder>") below a root, by relative path.
inline std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(e.path(), root).string();
    tree[rel] = e.is_directory() ? std::string("<folder>") : ReadFile(e.path());
  }
  return tree;
}

// A tree with the cases that matter for packing: binary and text files around the 128 KiB
// block size, an empty file, an empty folder, nested folders and UTF-8 names.
inline void BuildMixedTree(const fs::path& root) {
  WriteFile(root / "random.bin", RandomBytes(300000, 1));
  WriteFile(root / "text.txt", TextBytes(1 << 20, 2));
  WriteFile(root / "block.bin", TextBytes(128 * 1024, 3));
  WriteFile(root / "block-1.bin", RandomBytes(128 * 1024 - 1, 4));
  WriteFile(root / "block+1.bin", TextBytes(128 * 1024 + 1, 5));
  WriteFile(root / "empty.dat", "");
  WriteFile(root / "one.txt", "1");
  WriteFile(root / "sub/deeper/leaf.csv", TextBytes(5000, 6));
  WriteFile(root / "Prüfung/Daten äöü.txt", "Grüße");
  WriteFile(root / "データ/記録.bin", RandomBytes(777, 7));
  fs::create_directories(root / "empty folder");
  fs::create_directories(root / "sub/also empty");
}

// The differences between two snapshots, one line per path ("" when they are equal).
inline std::string TreeDifferences(const std::map<std::string, std::string>& expected,
                                   const std::map<std::string, std::string>& actual) {
  std::string d;
  for (const auto& [path, bytes] : expected) {
    auto it = actual.find(path);
    if (it == actual.end()) d += "missing: " + path + "\n";
    else if (it->second != bytes) d += "different: " + path + "\n";
  }
  for (const auto& [path, bytes] : actual)
    if (!expected.count(path)) d += "unexpected: " + path + "\n";
  return d;
}

#define EXPECT_SAME_TREE(expected, actual) \
  EXPECT_EQ("", ::ost::ziptest::TreeDifferences(Snapshot(expected), Snapshot(actual)))

struct ToolResult {
  int status = -1;
  std::string output;
};

inline ToolResult RunTool(const std::string& command) {
  ToolResult r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline bool ToolPresent(const std::string& name) {
  return RunTool("command -v " + name + " >/dev/null").status == 0;
}

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a python3 script (written to a file in `scratch`) with the arguments.
inline ToolResult RunPython(const ScratchFolder& scratch, const std::string& script,
                            const std::vector<std::string>& args) {
  std::string file = scratch / "script.py";
  WriteFile(file, script);
  std::string cmd = "python3 " + Quote(file);
  for (const auto& a : args) cmd += " " + Quote(a);
  return RunTool(cmd);
}

#define OST_REQUIRE_TOOL(name) \
  if (!::ost::ziptest::ToolPresent(name)) GTEST_SKIP() << name << " is not installed"

}  // namespace ost::ziptest
