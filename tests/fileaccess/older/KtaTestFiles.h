// A private folder for the files of one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace ost::test {

class KtaTempFolder {
 public:
  KtaTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kta-test-XXXXXX").string();
    // A folder that cannot be made fails the test (a null path would not even be a path).
    if (!::mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
  }
  ~KtaTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  KtaTempFolder(const KtaTempFolder&) = delete;
  KtaTempFolder& operator=(const KtaTempFolder&) = delete;

  std::filesystem::path Path(const std::string& name) const { return path_ / name; }
  std::u16string WidePath(const std::string& name) const { return Utf8ToUtf16(Path(name).string()); }

  std::u16string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return WidePath(name);
  }
  std::vector<uint8_t> Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // Names of the files in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace ost::test
