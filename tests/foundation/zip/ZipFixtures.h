// Fixtures of the zip tests: folder trees built by code, snapshots of trees to compare, and the
// outside judges (python3's zipfile, unzip) run as processes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ToolRun.h"

namespace ost::ziptest {

namespace fs = std::filesystem;

// The most the tests' archives unpack to (far more than any of them states).
inline constexpr uint64_t kTestUnpackLimit = uint64_t{1} << 32;

// Debian's interpreter, whose zipfile judges the archives (the first python3 on a PATH may be
// another build).
inline constexpr char kPython[] = "/usr/bin/python3";

// A scratch folder removed with everything in it when the object goes.
class ScratchFolder : public test::TempDir {
 public:
  std::string operator/(const std::string& name) const { return (path() / name).string(); }
};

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

inline std::string ReadFile(const fs::path& path) { return test::ReadWholeFile(path); }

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
    if (it == actual.end())
      d += "missing: " + path + "\n";
    else if (it->second != bytes)
      d += "different: " + path + "\n";
  }
  for (const auto& [path, bytes] : actual)
    if (!expected.count(path)) d += "unexpected: " + path + "\n";
  return d;
}

#define EXPECT_SAME_TREE(expected, actual) \
  EXPECT_EQ("", ::ost::ziptest::TreeDifferences(Snapshot(expected), Snapshot(actual)))

using ToolResult = test::CommandResult;

// Runs a shell command, collecting what it writes to standard output and standard error.
inline ToolResult RunTool(const std::string& command) { return test::RunCommand(command + " 2>&1"); }
inline bool ToolPresent(const std::string& name) { return test::ToolAvailable(name); }
inline std::string Quote(const std::string& s) { return test::ShellQuote(s); }

// The start of a script that writes archives: the modules it needs and an output that cannot
// seek (zipfile writes data descriptors to it).
inline constexpr char kPythonArchiveWriting[] = R"(
import io, struct, sys, zipfile
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def seekable(self): return False
    def write(self, b): return self.f.write(b)
)";

// Runs a Python script with Debian's interpreter (the script is written to a file in `scratch`).
inline ToolResult RunPython(const ScratchFolder& scratch, const std::string& script,
                            const std::vector<std::string>& args) {
  return test::RunPython(scratch.path().string(), script, args);
}

#define OST_REQUIRE_PYTHON() OST_REQUIRE_TOOL(::ost::ziptest::kPython)

#define OST_REQUIRE_TOOL(name) \
  if (!::ost::ziptest::ToolPresent(name)) GTEST_SKIP() << name << " is not installed"

}  // namespace ost::ziptest
